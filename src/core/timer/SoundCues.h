#pragma once

#include "core/timer/SoundId.h"

namespace hourbloom {

class AudioOutput;
class SettingsStore;

// When cues and the white noise may sound, following the noise settings.
class SoundCues final
{
public:
    SoundCues(SettingsStore& settings, AudioOutput& output);

    void playSound(SoundId id);
    // Starts the chosen track when the noise setting is on, replacing any noise.
    void startWhiteNoise();
    void stopWhiteNoise();
    // Whether switching the noise setting on may start the noise at once.
    void setWhiteNoiseActive(bool allowed);
    void toggleWhiteNoise();
    // Silences the noise for a while (the screen locked) and plays it again
    // after, if it is still wanted then.
    void holdWhiteNoise(bool held);

    bool whiteNoiseAllowed() const { return m_whiteNoiseAllowed; }
    bool whiteNoisePlaying() const { return m_noisePlaying; }

private:
    void playNoise();
    void silenceNoise();

    SettingsStore& m_settings;
    AudioOutput& m_output;
    bool m_whiteNoiseAllowed = false;
    bool m_noisePlaying = false;
    // Started and not stopped, whether or not it is held.
    bool m_noiseWanted = false;
    bool m_noiseHeld = false;
};

} // namespace hourbloom
