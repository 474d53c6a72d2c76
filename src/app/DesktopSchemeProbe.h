#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace hourbloom {

// Asks the desktop whether it prefers a dark look (the freedesktop settings
// portal's "color-scheme") on a thread of its own, so the start does not wait
// for the session bus unless it needs the answer.
class DesktopSchemeProbe final
{
public:
    DesktopSchemeProbe() = default;
    ~DesktopSchemeProbe();
    DesktopSchemeProbe(const DesktopSchemeProbe&) = delete;
    DesktopSchemeProbe& operator=(const DesktopSchemeProbe&) = delete;

    void start();
    // Waits for the answer: true for dark, false for light, nothing when the
    // desktop has no preference or no portal.
    std::optional<bool> prefersDark();
    // Calls `done` on this thread with the answer once it is in (soon after
    // this call when it already is), as long as `context` lives: a window
    // painted with the look last seen learns whether the desktop still wants it.
    void whenAnswered(QObject* context, std::function<void(std::optional<bool>)> done);

    // The portal is asked for at most this long.
    static constexpr int timeoutMs = 300;

private:
    void deliver();

    std::thread m_thread;
    std::optional<bool> m_answer;
    std::atomic<bool> m_answered = false;
    // Receives the thread's word; what is still on its way goes with the probe.
    QObject m_receiver;
    QPointer<QObject> m_context;
    std::function<void(std::optional<bool>)> m_done;
};

} // namespace hourbloom
