/*
 * Adds up the playing cues and the loop on each read and writes the sum as Int16 or Float. Cues
 * leave by themselves at their end, announced by cueFinished; the loop stays until setLoop()
 * replaces or clears it.
 */
#include "app/audio/AudioMixer.h"

#include "app/audio/AudioDecoding.h"
#include "app/audio/LoopStream.h"

#include <algorithm>
#include <cstring>

namespace hourbloom::audio {

AudioMixer::AudioMixer(const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), m_format(format)
{
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::playCue(SoundId id, Samples samples)
{
    // Overwriting a voice that is still playing sends no cueFinished for the one cut off.
    m_cues[id] = Voice{std::move(samples), 0};
}

void AudioMixer::setLoop(std::unique_ptr<LoopStream> loop)
{
    m_loop = std::move(loop);
}

qint64 AudioMixer::bytesAvailable() const
{
    return isQuiet() ? QIODevice::bytesAvailable()
                     : QIODevice::bytesAvailable() + m_format.bytesForFrames(4096);
}

qint64 AudioMixer::readData(char* data, qint64 maxSize)
{
    if (isQuiet()) {
        return 0;
    }
    const int bytesPerFrame = m_format.bytesPerFrame();
    // Whole frames only: 1003 bytes at 4 per frame give 250 frames and return 1000.
    const qint64 frames = maxSize / bytesPerFrame;
    m_mix.assign(std::size_t(frames * outputChannels), 0.0f);
    if (m_loop) {
        m_loop->mixInto(m_mix.data(), frames);
    }
    for (auto it = m_cues.begin(); it != m_cues.end();) {
        Voice& voice = it->second;
        const std::size_t n = std::min(m_mix.size(), voice.samples->size() - voice.position);
        const float* source = voice.samples->data() + voice.position;
        for (std::size_t i = 0; i < n; ++i) {
            m_mix[i] += source[i];
        }
        voice.position += n;
        if (voice.position >= voice.samples->size()) {
            const SoundId finished = it->first;
            // Erased before the signal, so a slot already sees the right isQuiet(). `it` has moved
            // on, and adding a cue to the map does not invalidate it.
            it = m_cues.erase(it);
            Q_EMIT cueFinished(finished);
        } else {
            ++it;
        }
    }
    if (m_format.sampleFormat() == QAudioFormat::Float) {
        std::memcpy(data, m_mix.data(), m_mix.size() * sizeof(float));
    } else {
        auto* out = reinterpret_cast<qint16*>(data);
        for (std::size_t i = 0; i < m_mix.size(); ++i) {
            // Two voices at 0.8 and 0.7 sum to 1.5, which would overflow 16 bits; clamped, they
            // give 32767.
            out[i] = qint16(std::clamp(m_mix[i], -1.0f, 1.0f) * 32767.0f);
        }
    }
    return frames * bytesPerFrame;
}

} // namespace hourbloom::audio
