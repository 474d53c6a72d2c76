#pragma once

#include "core/timer/SoundId.h"

#include <QString>
#include <memory>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace hourbloom {
class WavReader;
}

namespace hourbloom::audio {

// Streams a track from its embedded bytes, endlessly, resampled to the output
// rate. The resampler runs across the loop's end, so the seam is not heard.
class LoopStream final
{
public:
    // An `outputRate` of 0 keeps the track's own rate, with nothing to resample.
    static std::unique_ptr<LoopStream> open(SoundId track, int outputRate, double volume,
                                            QString* error);
    ~LoopStream();

    // Adds `frames` stereo frames of the track into `out`.
    void mixInto(float* out, qint64 frames);
    int outputRate() const { return m_outputRate; }

private:
    LoopStream() = default;
    // Refills the input buffer from the track, wrapping at its end.
    bool refill();

    std::unique_ptr<WavReader> m_reader;
    SRC_STATE* m_resampler = nullptr;
    double m_ratio = 1.0;
    int m_outputRate = 0;
    double m_volume = 1.0;
    int m_channels = 2;
    std::vector<float> m_read;    // as the file has it
    std::vector<float> m_input;   // stereo, not yet consumed
    std::size_t m_inputFrame = 0; // first unconsumed frame
    std::size_t m_inputFrames = 0;
    std::vector<float> m_output;
};

} // namespace hourbloom::audio
