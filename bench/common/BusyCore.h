#pragma once

// A loop that keeps another core busy while it lives: the figures a person
// sees while a build or a video runs beside the app.

#include <atomic>
#include <thread>

namespace benchtiming {

class BusyCore final
{
public:
    BusyCore()
        : m_loop([this] {
              unsigned long spins = 0;
              while (!m_stop.load(std::memory_order_relaxed)) {
                  m_sink.store(++spins, std::memory_order_relaxed);
              }
          })
    {
    }
    ~BusyCore()
    {
        m_stop = true;
        m_loop.join();
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::atomic<unsigned long> m_sink = 0;
    std::thread m_loop;
};

} // namespace benchtiming
