#include "AudioEngine.h"

#include "AudioDecoding.h"
#include "AudioMixer.h"
#include "LoopStream.h"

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
    // Cues fill 0.3 s ahead every 0.1 s; the noise 2 s ahead every second.
    m_cues.bufferMs = 300;
    m_cues.feedIntervalMs = 100;
    m_noise.bufferMs = 2000;
    m_noise.feedIntervalMs = 1000;
    for (Channel* channel : {&m_cues, &m_noise}) {
        // Children, so they move to the audio thread with the engine.
        channel->feed = new QTimer(this);
        channel->feed->setInterval(channel->feedIntervalMs);
        connect(channel->feed, &QTimer::timeout, this, [this, channel] { feed(*channel); });
    }
}

AudioEngine::~AudioEngine()
{
    release(m_cues);
    release(m_noise);
}

bool AudioEngine::ensureFormat(QString* error)
{
    if (m_format.isValid()) {
        return true;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *error = QStringLiteral("no audio output device");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(qBound(22050, device.preferredFormat().sampleRate(), 96000));
    format.setChannelCount(outputChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format.setSampleFormat(QAudioFormat::Float);
    }
    m_format = format;
    return true;
}

bool AudioEngine::ensureRunning(Channel& channel, QString* error)
{
    if (channel.sink && channel.output) {
        channel.quietFeeds = 0;
        return true;
    }
    if (!ensureFormat(error)) {
        return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *error = QStringLiteral("no audio output device");
        return false;
    }
    channel.mixer = std::make_unique<AudioMixer>(m_format);
    channel.mixer->open(QIODevice::ReadOnly);
    connect(channel.mixer.get(), &AudioMixer::cueFinished, this, &AudioEngine::cueFinished);
    channel.sink = std::make_unique<QAudioSink>(device, m_format);
    channel.sink->setBufferSize(m_format.bytesForDuration(channel.bufferMs * 1000));
    connect(channel.sink.get(), &QAudioSink::stateChanged, this,
            [this, &channel] { onStateChanged(channel); });
    channel.output = channel.sink->start();
    if (!channel.output || channel.sink->error() != QAudio::NoError) {
        *error = sinkError(channel.sink->error());
        release(channel);
        return false;
    }
    channel.quietFeeds = 0;
    channel.feed->start();
    feed(channel);
    return true;
}

void AudioEngine::feed(Channel& channel)
{
    if (!channel.sink || !channel.output) {
        return;
    }
    if (channel.mixer->isQuiet()) {
        // Once what was written has played out, let go of the device.
        if (++channel.quietFeeds * channel.feedIntervalMs > channel.bufferMs * 2) {
            release(channel);
        }
        return;
    }
    const qint64 free = channel.sink->bytesFree();
    if (free < m_format.bytesPerFrame()) {
        return;
    }
    m_chunk.resize(free);
    const qint64 mixed = channel.mixer->read(m_chunk.data(), free);
    if (mixed > 0) {
        channel.output->write(m_chunk.constData(), mixed);
    }
}

void AudioEngine::release(Channel& channel)
{
    if (channel.feed) {
        channel.feed->stop();
    }
    channel.output = nullptr;
    if (channel.sink) {
        channel.sink->stop();
    }
    channel.sink.reset();
    channel.mixer.reset();
}

void AudioEngine::onStateChanged(Channel& channel)
{
    if (!channel.sink) {
        return;
    }
    if (channel.sink->error() != QAudio::NoError &&
        channel.sink->error() != QAudio::UnderrunError) {
        const QString reason = sinkError(channel.sink->error());
        QTimer::singleShot(0, this, [this, &channel] { release(channel); });
        if (&channel == &m_cues) {
            reportCueFailure(SoundId::WORK_START, reason);
        } else {
            reportLoopFailure(reason);
        }
    }
}

std::shared_ptr<const std::vector<float>> AudioEngine::cue(SoundId id, QString* error)
{
    auto& decoded = m_decoded[int(id)];
    if (!decoded) {
        std::vector<float> samples = decodeSound(id, m_format.sampleRate(), error);
        if (samples.empty()) {
            if (error->isEmpty()) {
                *error = QStringLiteral("the sound is empty");
            }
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
    if (!ensureRunning(m_cues, &error)) {
        reportCueFailure(id, error);
        return;
    }
    auto samples = cue(id, &error);
    if (!samples) {
        reportCueFailure(id, error);
        return;
    }
    m_cues.mixer->playCue(id, std::move(samples));
}

void AudioEngine::startLoop(SoundId track, double volume)
{
    QString error;
    if (!ensureRunning(m_noise, &error)) {
        reportLoopFailure(error);
        return;
    }
    auto loop = LoopStream::open(track, m_format.sampleRate(), volume, &error);
    if (!loop) {
        reportLoopFailure(error);
        return;
    }
    m_noise.mixer->setLoop(std::move(loop));
}

void AudioEngine::stopLoop()
{
    // Stopped at once: two seconds of written noise must not play on.
    release(m_noise);
}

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
