/*
 * Plays cues and white noise, opening the audio device on demand and letting it go after a short
 * silence. ensureRunning() builds the mixer and sink and starts the timer; feed() then moves mixed
 * samples from one to the other until the mixer is quiet for long enough. Noise first tries a
 * PulseLoopPlayer of its own, where that is compiled in, and falls back to the mixer. A generation
 * number keeps late reports from an old player from touching a newer loop.
 */
#include "app/audio/AudioEngine.h"

#include "app/audio/AudioDecoding.h"
#include "app/audio/AudioMixer.h"
#include "app/audio/LoopStream.h"
#if HOURBLOOM_HAVE_PULSE
#include "app/audio/PulseLoopPlayer.h"
#endif

#include <QAudioDevice>
#include <QAudioSink>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QTimer>

namespace hourbloom::audio {

Q_LOGGING_CATEGORY(lcAudio, "hourbloom.sound")

namespace {

QString sinkError(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("the audio device could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the audio device failed");
    case QAudio::UnderrunError:
        return QStringLiteral("the audio device ran out of data");
    case QAudio::FatalError:
        return QStringLiteral("the audio device is not usable");
    case QAudio::NoError:
        break;
    }
    return {};
}

} // namespace

AudioEngine::AudioEngine(QObject* parent) : QObject(parent)
{
    m_feed.setInterval(feedIntervalMs);
    connect(&m_feed, &QTimer::timeout, this, &AudioEngine::feed);
}

AudioEngine::~AudioEngine()
{
    release();
}

bool AudioEngine::ensureRunning(QString* error)
{
    // Already running: only the silence count restarts, so the device is not released just before
    // the new sound.
    if (m_sink && m_output) {
        m_quietFeeds = 0;
        return true;
    }
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            *error = QStringLiteral("no audio output device");
            return false;
        }
        QAudioFormat format;
        // Keeps the device's own rate within limits: 8000 becomes 22050 and 192000 becomes 96000.
        format.setSampleRate(qBound(22050, device.preferredFormat().sampleRate(), 96000));
        format.setChannelCount(outputChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        // Int16 and Float are the two layouts the mixer can write.
        if (!device.isFormatSupported(format)) {
            format.setSampleFormat(QAudioFormat::Float);
        }
        m_format = format;
        m_mixer = std::make_unique<AudioMixer>(format);
        m_mixer->open(QIODevice::ReadOnly);
        connect(m_mixer.get(), &AudioMixer::cueFinished, this, &AudioEngine::cueFinished);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // The thread fills 0.3 s ahead every 0.1 s: few wake-ups, and a
        // cue still starts within 0.3 s.
        m_sink->setBufferSize(format.bytesForDuration(bufferMs * 1000));
        connect(m_sink.get(), &QAudioSink::stateChanged, this, &AudioEngine::onStateChanged);
    }
    // Started without a source, the sink returns a device to write into, and feed() does the
    // pulling from the mixer. The sink owns that device.
    m_output = m_sink->start();
    if (!m_output || m_sink->error() != QAudio::NoError) {
        *error = sinkError(m_sink->error());
        release();
        return false;
    }
    m_quietFeeds = 0;
    m_feed.start();
    feed();
    return true;
}

void AudioEngine::feed()
{
    if (!m_sink || !m_output) {
        return;
    }
    if (m_mixer->isQuiet()) {
        // Once what was written has played out, let go of the device.
        if (++m_quietFeeds * feedIntervalMs > bufferMs * 2) {
            release();
        }
        return;
    }
    const qint64 free = m_sink->bytesFree();
    if (free < m_format.bytesPerFrame()) {
        return;
    }
    m_chunk.resize(free);
    const qint64 mixed = m_mixer->read(m_chunk.data(), free);
    if (mixed > 0) {
        m_output->write(m_chunk.constData(), mixed);
    }
}

void AudioEngine::release()
{
    m_feed.stop();
    // Points into the sink, so it is cleared before the sink goes. Calling this again with nothing
    // open does no harm.
    m_output = nullptr;
    if (m_sink) {
        m_sink->stop();
    }
    m_sink.reset();
    m_mixer.reset();
}

void AudioEngine::onStateChanged(QAudio::State state)
{
    if (!m_sink) {
        return;
    }
    // An underrun only means the buffer ran empty, as it does after the last sound, so it does not
    // count as a failure.
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
        const QString reason = sinkError(m_sink->error());
        // Waits for the event loop, because the sink is still emitting this signal and must not be
        // destroyed inside it.
        QTimer::singleShot(0, this, &AudioEngine::release);
        reportCueFailure(SoundId::WORK_START, reason);
        return;
    }
    Q_UNUSED(state);
}

// Decodes a cue on first use and keeps it. Needs m_format, so ensureRunning() must have succeeded
// before.
std::shared_ptr<const std::vector<float>> AudioEngine::cue(SoundId id, QString* error)
{
    auto& decoded = m_decoded[int(id)];
    if (!decoded) {
        std::vector<float> samples = decodeSound(id, m_format.sampleRate(), error);
        if (samples.empty()) {
            // A sound of zero frames decodes without an error, so it gets a text here.
            if (error->isEmpty()) {
                *error = QStringLiteral("the sound is empty");
            }
            // Removes the null entry that operator[] made; `decoded` is dangling from here on.
            m_decoded.remove(int(id));
            return nullptr;
        }
        decoded = std::make_shared<const std::vector<float>>(std::move(samples));
    }
    return decoded;
}

void AudioEngine::playCue(SoundId id)
{
    QString error;
    if (!ensureRunning(&error)) {
        reportCueFailure(id, error);
        return;
    }
    auto samples = cue(id, &error);
    if (!samples) {
        reportCueFailure(id, error);
        return;
    }
    m_mixer->playCue(id, std::move(samples));
}

void AudioEngine::startLoop(SoundId track, double volume)
{
    // Ends the old loop on either path and outdates its pending fallback, so two loops never sound
    // together.
    stopLoop();
#if HOURBLOOM_HAVE_PULSE
    if (startDeepLoop(track, volume)) {
        return;
    }
#endif
    startMixedLoop(track, volume);
}

void AudioEngine::startMixedLoop(SoundId track, double volume)
{
    QString error;
    if (!ensureRunning(&error)) {
        reportLoopFailure(error);
        return;
    }
    auto loop = LoopStream::open(track, m_format.sampleRate(), volume, &error);
    if (!loop) {
        reportLoopFailure(error);
        return;
    }
    m_mixer->setLoop(std::move(loop));
}

#if HOURBLOOM_HAVE_PULSE
// True means the request is dealt with, not that noise is playing.
bool AudioEngine::startDeepLoop(SoundId track, double volume)
{
    QString error;
    // At the track's own rate: the server converts it, and this program does no work for it.
    auto loop = LoopStream::open(track, 0, volume, &error);
    // The mixer path would open the same track, so the failure is reported here and not tried
    // again.
    if (!loop) {
        reportLoopFailure(error);
        return true;
    }
    // Read now, since the loop is moved into the player below.
    const int rate = loop->outputRate();
    const int generation = ++m_noiseGeneration;
    auto broken = [this, generation, track, volume](const QString& reason) {
        // Queued to the engine's thread, so the player is not destroyed from inside its own
        // callback.
        QMetaObject::invokeMethod(
            this,
            [this, generation, track, volume, reason] {
                // Say the first noise got number 2 and stopLoop() made it 3: a late report still
                // carrying 2 is dropped, and noise the user stopped does not come back.
                if (generation != m_noiseGeneration) {
                    return;
                }
                qCWarning(lcAudio).noquote() << "White noise moves to the shared output:" << reason;
                m_noise.reset();
                startMixedLoop(track, volume);
            },
            Qt::QueuedConnection);
    };
    m_noise = PulseLoopPlayer::start(std::move(loop), rate, std::move(broken), &error);
    if (!m_noise) {
        qCInfo(lcAudio).noquote() << "White noise goes through the shared output:" << error;
        return false;
    }
    return true;
}
#endif

void AudioEngine::stopLoop()
{
#if HOURBLOOM_HAVE_PULSE
    // Raised even when no player exists, as a queued fallback may still be waiting.
    ++m_noiseGeneration;
    m_noise.reset();
#endif
    if (m_mixer) {
        m_mixer->setLoop(nullptr);
    }
}

// The flag is never cleared, so only the first cue failure is logged and emitted. Loops have their
// own flag, and neither kind hides the other.
void AudioEngine::reportCueFailure(SoundId id, const QString& error)
{
    if (std::exchange(m_cueFailureReported, true)) {
        return;
    }
    qCCritical(lcAudio).noquote() << "Failed to play sound:" << soundIdText(id) << error;
    Q_EMIT failed(error);
}

void AudioEngine::reportLoopFailure(const QString& error)
{
    if (std::exchange(m_loopFailureReported, true)) {
        return;
    }
    qCCritical(lcAudio).noquote() << "白噪音 play 错误" << error;
    Q_EMIT failed(error);
}

} // namespace hourbloom::audio
