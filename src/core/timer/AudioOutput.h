#pragma once

#include "core/timer/SoundId.h"

#include <QString>

namespace hourbloom {

// Where sounds are heard. The real one mixes into the sound card; tests record.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;

    // Plays a cue from its beginning; a cue already sounding starts over.
    virtual bool playCue(SoundId id, QString* error) = 0;
    // Loops one track at the given volume (0 to 1), replacing any track playing.
    virtual bool startLoop(SoundId track, double volume, QString* error) = 0;
    virtual void stopLoop() = 0;
};

// For machines, tests and runs without sound.
class SilentAudioOutput final : public AudioOutput
{
public:
    bool playCue(SoundId, QString*) override { return true; }
    bool startLoop(SoundId, double, QString*) override { return true; }
    void stopLoop() override {}
};

} // namespace hourbloom
