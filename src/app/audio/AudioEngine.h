#pragma once

#include "timer/SoundId.h"

#include <QAudio>
#include <QAudioFormat>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

class QAudioSink;

namespace hourbloom::audio {

class AudioMixer;

// Owns the sound card on its own thread: two sinks, each fed by its own mixer,
// started when something sounds and stopped when all is quiet, so an idle
// program never wakes for audio. Cues go through a short buffer, so they start
// at once; the noise loop, which plays for hours, through a deep one written
// seldom and in large pieces.
class AudioEngine final : public QObject
{
    Q_OBJECT

public:
    explicit AudioEngine(QObject* parent = nullptr);
    ~AudioEngine() override;

    void playCue(hourbloom::SoundId id);
    void startLoop(hourbloom::SoundId track, double volume);
    void stopLoop();

Q_SIGNALS:
    void cueFinished(hourbloom::SoundId id);
    // The output could not be used; reported once per kind of sound.
    void failed(const QString& message);

private:
    // One sink and what feeds it.
    struct Channel
    {
        int bufferMs = 0;
        int feedIntervalMs = 0;
        std::unique_ptr<QAudioSink> sink;
        std::unique_ptr<AudioMixer> mixer;
        QIODevice* output = nullptr;
        QTimer* feed = nullptr;
        int quietFeeds = 0;
    };

    bool ensureFormat(QString* error);
    bool ensureRunning(Channel& channel, QString* error);
    void feed(Channel& channel);
    void release(Channel& channel);
    void onStateChanged(Channel& channel);
    void reportCueFailure(hourbloom::SoundId id, const QString& error);
    void reportLoopFailure(const QString& error);
    std::shared_ptr<const std::vector<float>> cue(hourbloom::SoundId id, QString* error);

    QAudioFormat m_format;
    Channel m_cues;
    Channel m_noise;
    QByteArray m_chunk;
    QHash<int, std::shared_ptr<const std::vector<float>>> m_decoded;
    bool m_cueFailureReported = false;
    bool m_loopFailureReported = false;
};

} // namespace hourbloom::audio
