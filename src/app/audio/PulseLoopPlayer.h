#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace hourbloom::audio {

class LoopStream;

// Plays one endless loop straight to the PulseAudio server with a deep buffer:
// the server asks for about a second of sound at a time, so white noise that
// runs for hours wakes this program about once a second. Cues, which must
// start at once, keep their own quick output.
class PulseLoopPlayer final
{
public:
    // `failed` is called on the server's thread when the stream breaks later.
    static std::unique_ptr<PulseLoopPlayer> start(std::unique_ptr<LoopStream> loop, int rate,
                                                  std::function<void(QString)> failed,
                                                  QString* error);
    // Silent at once: what the server still holds is dropped.
    ~PulseLoopPlayer();

    PulseLoopPlayer(const PulseLoopPlayer&) = delete;
    PulseLoopPlayer& operator=(const PulseLoopPlayer&) = delete;

    static constexpr int bufferMs = 2000;
    static constexpr int requestMs = 1000;

private:
    PulseLoopPlayer() = default;
    bool connect(int rate, QString* error);
    QString lastError() const;
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, size_t bytes, void* self);

    std::unique_ptr<LoopStream> m_loop; // touched only on the server's thread once started
    std::function<void(QString)> m_failed;
    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    bool m_running = false;   // the server's thread runs
    bool m_connected = false; // the stream plays; breaks from now on are reported
};

} // namespace hourbloom::audio
