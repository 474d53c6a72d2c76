// The entry point of the sound module, which the program loads with its first sound.

#include "app/audio/MixerAudioOutput.h"

extern "C" Q_DECL_EXPORT hourbloom::AudioOutput* hourbloom_create_audio_output()
{
    return new hourbloom::audio::MixerAudioOutput;
}
