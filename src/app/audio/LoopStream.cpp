/*
 * Turns a built-in track into a stereo float stream that a caller can draw on for as long as it
 * likes. open() builds the reader, the optional converter and the buffers; after that mixInto()
 * pulls the sound, and refill() tops up the stereo input once it is used up. The read position and
 * the converter's state carry over between calls, so calls on one stream must not overlap.
 */
#include "app/audio/LoopStream.h"

#include "app/audio/AudioDecoding.h"
#include "core/shell/ResourceTable.h"
#include "core/timer/WavReader.h"

#include <algorithm>
#include <samplerate.h>

namespace hourbloom::audio {

namespace {
constexpr std::size_t chunkFrames = 1024;
}

std::unique_ptr<LoopStream> LoopStream::open(SoundId track, int outputRate, double volume,
                                             QString* error)
{
    const auto resource = ResourceTable::lookup(soundResourcePath(track));
    if (!resource) {
        *error = QStringLiteral("%1 is not built in").arg(soundResourcePath(track));
        return nullptr;
    }
    std::unique_ptr<LoopStream> stream(new LoopStream);
    stream->m_reader = WavReader::open(resource->bytes, error);
    if (!stream->m_reader || stream->m_reader->info().frames == 0) {
        // A message the reader left in `error` is kept; a file that opens but holds no frames may
        // have none, so it gets this one.
        if (error->isEmpty()) {
            *error = QStringLiteral("the track is empty");
        }
        return nullptr;
    }
    stream->m_channels = stream->m_reader->info().channels;
    stream->m_volume = volume;
    stream->m_outputRate = outputRate > 0 ? outputRate : stream->m_reader->info().sampleRate;
    // Output frames per input frame: 48000 over 44100 is about 1.088, so 1024 frames out use about
    // 941 in. Equal rates divide to exactly 1.0, and the converter is then left out.
    stream->m_ratio = double(stream->m_outputRate) / stream->m_reader->info().sampleRate;
    if (stream->m_ratio != 1.0) {
        int rc = 0;
        // The fastest sinc converter keeps a looping track well under 1 % of a core.
        stream->m_resampler = src_new(SRC_LINEAR, outputChannels, &rc);
        if (!stream->m_resampler) {
            *error = QString::fromUtf8(src_strerror(rc));
            return nullptr;
        }
    }
    stream->m_read.resize(chunkFrames * std::size_t(stream->m_channels));
    stream->m_input.resize(chunkFrames * outputChannels);
    stream->m_output.resize(chunkFrames * outputChannels);
    return stream;
}

LoopStream::~LoopStream()
{
    if (m_resampler) {
        src_delete(m_resampler);
    }
}

bool LoopStream::refill()
{
    qint64 got = m_reader->readFrames(m_read.data(), qint64(chunkFrames));
    // A short read near the end is passed on as it is; the next call reads nothing, rewinds and
    // starts over. A second empty read gives up, which keeps mixInto() from looping forever.
    if (got <= 0) {
        if (!m_reader->rewind()) {
            return false;
        }
        got = m_reader->readFrames(m_read.data(), qint64(chunkFrames));
        if (got <= 0) {
            return false;
        }
    }
    for (qint64 i = 0; i < got; ++i) {
        const float* in = m_read.data() + i * m_channels;
        m_input[std::size_t(2 * i)] = in[0];
        // Mono goes to both sides; channels past the second are dropped.
        m_input[std::size_t(2 * i + 1)] = m_channels > 1 ? in[1] : in[0];
    }
    m_inputFrame = 0;
    m_inputFrames = std::size_t(got);
    return true;
}

void LoopStream::mixInto(float* out, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        if (m_inputFrame >= m_inputFrames && !refill()) {
            return;
        }
        // Capped at what m_output can hold: 2500 frames take at least three passes, of 1024, 1024
        // and 452.
        const std::size_t wanted = std::min<std::size_t>(chunkFrames, std::size_t(frames - done));
        std::size_t produced = 0;
        const float* samples = nullptr;
        if (!m_resampler) {
            produced = std::min(wanted, m_inputFrames - m_inputFrame);
            samples = m_input.data() + m_inputFrame * outputChannels;
            m_inputFrame += produced;
        } else {
            // `end_of_input` stays 0 in the zeroed struct, so the converter takes the wrapped
            // track as one unbroken signal.
            SRC_DATA data{};
            data.data_in = m_input.data() + m_inputFrame * outputChannels;
            data.input_frames = long(m_inputFrames - m_inputFrame);
            data.data_out = m_output.data();
            data.output_frames = long(wanted);
            data.src_ratio = m_ratio;
            if (src_process(m_resampler, &data) != 0) {
                return;
            }
            m_inputFrame += std::size_t(data.input_frames_used);
            produced = std::size_t(data.output_frames_gen);
            samples = m_output.data();
            if (produced == 0 && data.input_frames_used == 0) {
                return; // the converter wants nothing more now
            }
        }
        const float gain = float(m_volume);
        float* target = out + done * outputChannels;
        for (std::size_t i = 0; i < produced * outputChannels; ++i) {
            target[i] += samples[i] * gain;
        }
        done += qint64(produced);
    }
}

} // namespace hourbloom::audio
