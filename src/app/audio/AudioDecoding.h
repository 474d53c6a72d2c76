#pragma once

#include "core/timer/SoundId.h"

#include <QString>
#include <vector>

namespace hourbloom::audio {

inline constexpr int outputChannels = 2;

// The whole embedded sound as interleaved stereo floats at `outputRate`.
std::vector<float> decodeSound(SoundId id, int outputRate, QString* error);

} // namespace hourbloom::audio
