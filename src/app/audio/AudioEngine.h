#pragma once

#include "core/timer/SoundId.h"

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
class PulseLoopPlayer;

// Owns the sound card on its own thread: one sink fed by one mixer, started
// when something sounds and stopped when all is quiet, so an idle program
// never wakes for audio. White noise, which plays for hours, goes on its own
// deep stream where the sound server offers one.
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
    static constexpr int feedIntervalMs = 100;
    static constexpr int bufferMs = 300;

    bool ensureRunning(QString* error);
    void feed();
    void startMixedLoop(hourbloom::SoundId track, double volume);
#if HOURBLOOM_HAVE_PULSE
    // Noise on its own deep stream; false when the server cannot give one.
    bool startDeepLoop(hourbloom::SoundId track, double volume);
    std::unique_ptr<PulseLoopPlayer> m_noise;
    int m_noiseGeneration = 0;
#endif
    void release();
    void onStateChanged(QAudio::State state);
    void reportCueFailure(hourbloom::SoundId id, const QString& error);
    void reportLoopFailure(const QString& error);
    std::shared_ptr<const std::vector<float>> cue(hourbloom::SoundId id, QString* error);

    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<AudioMixer> m_mixer;
    QIODevice* m_output = nullptr;
    QTimer m_feed{this}; // a child, so it moves to the audio thread with the engine
    QByteArray m_chunk;
    int m_quietFeeds = 0;
    QHash<int, std::shared_ptr<const std::vector<float>>> m_decoded;
    bool m_cueFailureReported = false;
    bool m_loopFailureReported = false;
};

} // namespace hourbloom::audio
