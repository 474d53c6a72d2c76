#pragma once

#include "core/timer/AudioOutput.h"

#include <QThread>

namespace hourbloom::audio {

class AudioEngine;

// Sends sounds to the audio thread; never blocks the caller. The thread starts
// with the first sound, so a program that stays silent never pays for it.
class MixerAudioOutput final : public AudioOutput
{
public:
    MixerAudioOutput() = default;
    ~MixerAudioOutput() override;

    bool playCue(SoundId id, QString* error) override;
    bool startLoop(SoundId track, double volume, QString* error) override;
    void stopLoop() override;

    // For watching what the audio thread does (signals arrive queued).
    AudioEngine& engine();

private:
    QThread m_thread;
    AudioEngine* m_engine = nullptr;
};

} // namespace hourbloom::audio
