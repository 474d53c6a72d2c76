/*
 * Turns a built-in WAV into interleaved stereo floats in one go: look up the resource, read its
 * frames, bring them to two channels, then resample if the rates differ. Failures of these steps
 * return an empty vector with the reason in `error`, which must not be null.
 */
#include "app/audio/AudioDecoding.h"

#include "core/shell/ResourceTable.h"
#include "core/timer/WavReader.h"

#include <samplerate.h>

namespace hourbloom::audio {

std::vector<float> decodeSound(SoundId id, int outputRate, QString* error)
{
    const auto resource = ResourceTable::lookup(soundResourcePath(id));
    if (!resource) {
        *error = QStringLiteral("%1 is not built in").arg(soundResourcePath(id));
        return {};
    }
    const auto reader = WavReader::open(resource->bytes, error);
    if (!reader) {
        return {};
    }
    const WavInfo& info = reader->info();
    std::vector<float> source(std::size_t(info.frames * info.channels));
    const qint64 frames = reader->readFrames(source.data(), info.frames);

    // Sized by the frames really read, not by the count in the header. Mono is copied to both
    // sides; of more than two channels the first two are kept.
    std::vector<float> stereo(std::size_t(frames * outputChannels));
    for (qint64 i = 0; i < frames; ++i) {
        const float* in = source.data() + i * info.channels;
        stereo[std::size_t(2 * i)] = in[0];
        stereo[std::size_t(2 * i + 1)] = info.channels > 1 ? in[1] : in[0];
    }
    if (info.sampleRate == outputRate) {
        return stereo;
    }
    const double ratio = double(outputRate) / info.sampleRate;
    // 16 spare frames leave room for rounding: 1000 frames from 24000 to 48000 Hz get space for
    // 2016 frames, or 4032 floats.
    std::vector<float> resampled(std::size_t(double(frames) * ratio + 16) * outputChannels);
    SRC_DATA data{};
    data.data_in = stereo.data();
    data.input_frames = long(frames);
    data.data_out = resampled.data();
    data.output_frames = long(resampled.size() / outputChannels);
    data.src_ratio = ratio;
    if (const int rc = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, outputChannels); rc != 0) {
        *error = QString::fromUtf8(src_strerror(rc));
        return {};
    }
    // Cuts the unused tail, which would otherwise play as silence and delay the end of the cue.
    resampled.resize(std::size_t(data.output_frames_gen * outputChannels));
    return resampled;
}

} // namespace hourbloom::audio
