/*
 * Feeds a looping stream to the sound server from the server library's own thread. start()
 * connects the context first and the stream second, waiting for both; from then on the server asks
 * for data through onWritable(), which mixes the loop into the server's buffer. The mainloop lock
 * guards what the two threads share: the library holds it while callbacks run, and other threads
 * must take it before touching the context or stream. A failure before the stream is ready comes
 * back through `error`, a later one through m_failed.
 */
#include "app/audio/PulseLoopPlayer.h"

#include "app/audio/AudioDecoding.h"
#include "app/audio/LoopStream.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <pulse/pulseaudio.h>

namespace hourbloom::audio {

namespace {

// A server that accepts but never answers must not hold the audio thread.
constexpr int connectWaitMs = 3000;
// One sample for each channel: 8 bytes for stereo 32-bit floats.
constexpr size_t frameBytes = outputChannels * sizeof(float);

} // namespace

// Takes over `loop` even on failure. A half-made connection needs no cleanup here, as the
// destructor checks which parts exist.
std::unique_ptr<PulseLoopPlayer> PulseLoopPlayer::start(std::unique_ptr<LoopStream> loop, int rate,
                                                        std::function<void(QString)> failed,
                                                        QString* error)
{
    std::unique_ptr<PulseLoopPlayer> player(new PulseLoopPlayer);
    player->m_loop = std::move(loop);
    player->m_failed = std::move(failed);
    if (!player->connect(rate, error)) {
        return nullptr;
    }
    return player;
}

// The callbacks are detached before disconnecting, so that closing down does not call back into a
// dying object. The lock is let go before the stop, which waits for the server's thread to end and
// would hang if that thread were waiting for the lock. For the same reason this must not run on
// the server's thread. The loop is destroyed after this body, when nothing can be mixing from it.
PulseLoopPlayer::~PulseLoopPlayer()
{
    if (m_running) {
        pa_threaded_mainloop_lock(m_mainloop);
    }
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_running) {
        pa_threaded_mainloop_unlock(m_mainloop);
        pa_threaded_mainloop_stop(m_mainloop);
    }
    if (m_mainloop) {
        pa_threaded_mainloop_free(m_mainloop);
    }
}

// Once the server's thread runs, call this with the lock held; the callbacks already have it.
QString PulseLoopPlayer::lastError() const
{
    const int code = m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN;
    return QStringLiteral("the sound server refused the white noise: %1")
        .arg(QString::fromUtf8(pa_strerror(code)));
}

bool PulseLoopPlayer::connect(int rate, QString* error)
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop) {
        *error = QStringLiteral("the sound server cannot be reached");
        return false;
    }
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "Hourbloom");
    if (!m_context) {
        *error = QStringLiteral("the sound server cannot be reached");
        return false;
    }
    pa_context_set_state_callback(m_context, &PulseLoopPlayer::onContextState, this);
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *error = lastError();
        return false;
    }
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        *error = QStringLiteral("the sound server cannot be reached");
        return false;
    }
    m_running = true;

    // Waits, lock held, until `ready` says yes or no, or the time is up.
    const QDeadlineTimer deadline(connectWaitMs);
    // Each way out leaves the lock held, so the code after a wait can use the context or stream at
    // once and must unlock later. Both waits share one deadline: if the context takes 2 s, the
    // stream has 1 s left.
    const auto await = [&](const auto& ready) {
        pa_threaded_mainloop_lock(m_mainloop);
        while (true) {
            if (const std::optional<bool> outcome = ready()) {
                return *outcome;
            }
            if (deadline.hasExpired()) {
                return false;
            }
            // The server's thread needs the lock to handle replies; without this gap the state
            // could not change while we wait.
            pa_threaded_mainloop_unlock(m_mainloop);
            QThread::msleep(5);
            pa_threaded_mainloop_lock(m_mainloop);
        }
    };
    const bool contextReady = await([this]() -> std::optional<bool> {
        const pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        // No value means still on the way; false ends the wait early once the context has failed
        // or closed.
        return PA_CONTEXT_IS_GOOD(state) ? std::nullopt : std::optional<bool>(false);
    });
    if (!contextReady) {
        *error = lastError();
        pa_threaded_mainloop_unlock(m_mainloop);
        return false;
    }

    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(rate), uint8_t(outputChannels)};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    m_stream = pa_stream_new(m_context, "White noise", &format, &map);
    if (!m_stream) {
        *error = lastError();
        pa_threaded_mainloop_unlock(m_mainloop);
        return false;
    }
    pa_stream_set_state_callback(m_stream, &PulseLoopPlayer::onStreamState, this);
    pa_stream_set_write_callback(m_stream, &PulseLoopPlayer::onWritable, this);
    // The largest 32-bit value leaves a field to the server's default. At 48000 Hz in stereo, the
    // 2000 ms target comes to 768000 bytes and the 1000 ms request to 384000.
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(bufferMs) * 1000, &format));
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(requestMs) * 1000, &format));
    attributes.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &attributes, PA_STREAM_NOFLAGS, nullptr,
                                   nullptr) < 0) {
        *error = lastError();
        pa_threaded_mainloop_unlock(m_mainloop);
        return false;
    }
    // The next wait takes the lock itself; still holding it here would keep the server's thread
    // shut out during the pauses.
    pa_threaded_mainloop_unlock(m_mainloop);
    const bool streamReady = await([this]() -> std::optional<bool> {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY) {
            return true;
        }
        return PA_STREAM_IS_GOOD(state) ? std::nullopt : std::optional<bool>(false);
    });
    if (!streamReady) {
        *error = lastError();
    }
    // Set under the lock, so the callbacks see either the connecting phase, where they keep quiet,
    // or the playing one.
    m_connected = streamReady;
    pa_threaded_mainloop_unlock(m_mainloop);
    return streamReady;
}

void PulseLoopPlayer::onContextState(pa_context* context, void* self)
{
    auto* player = static_cast<PulseLoopPlayer*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && player->m_connected &&
        player->m_failed) {
        // Emptied before the call, so a broken context that also takes the stream down is reported
        // once. The call runs on the server's thread with the lock held, so it must not destroy
        // the player directly.
        std::exchange(player->m_failed, nullptr)(player->lastError());
    }
}

void PulseLoopPlayer::onStreamState(pa_stream* stream, void* self)
{
    auto* player = static_cast<PulseLoopPlayer*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)) && player->m_connected &&
        player->m_failed) {
        std::exchange(player->m_failed, nullptr)(player->lastError());
    }
}

// Fills the `bytes` the server asked for, in as many pieces as it grants. Of 384000 bytes, a grant
// of 65536 carries 8192 frames and leaves 318464 for the next rounds.
void PulseLoopPlayer::onWritable(pa_stream* stream, size_t bytes, void* self)
{
    auto* player = static_cast<PulseLoopPlayer*>(self);
    while (bytes >= frameBytes) {
        void* data = nullptr;
        size_t granted = bytes;
        if (pa_stream_begin_write(stream, &data, &granted) < 0 || !data) {
            return;
        }
        const size_t frames = granted / frameBytes;
        if (frames == 0) {
            // A begun write must be either written or cancelled, even when it is too small for one
            // frame.
            pa_stream_cancel_write(stream);
            return;
        }
        auto* samples = static_cast<float*>(data);
        // mixInto() adds to what is there and may stop early, so the zeros both clear old memory
        // and leave silence where the loop gives nothing.
        std::fill(samples, samples + frames * outputChannels, 0.0f);
        player->m_loop->mixInto(samples, qint64(frames));
        if (pa_stream_write(stream, data, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            return;
        }
        // A grant may exceed what is left; without the cap the unsigned count would wrap round to
        // a huge number.
        bytes -= std::min(bytes, frames * frameBytes);
    }
}

} // namespace hourbloom::audio
