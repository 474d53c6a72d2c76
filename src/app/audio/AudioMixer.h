#pragma once

#include "core/timer/SoundId.h"

#include <QAudioFormat>
#include <QIODevice>
#include <map>
#include <memory>
#include <vector>

namespace hourbloom::audio {

class LoopStream;

// Sums the sounding cues and the one loop into the sink's format. Pulled by the
// sink; answers nothing once all is quiet, so the sink can be stopped.
class AudioMixer final : public QIODevice
{
    Q_OBJECT

public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    explicit AudioMixer(const QAudioFormat& format, QObject* parent = nullptr);
    ~AudioMixer() override;

    // Plays a decoded cue from its beginning; the same cue playing starts over.
    void playCue(SoundId id, Samples samples);
    void setLoop(std::unique_ptr<LoopStream> loop);
    bool isQuiet() const { return m_cues.empty() && !m_loop; }

    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

Q_SIGNALS:
    void cueFinished(hourbloom::SoundId id);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Voice
    {
        Samples samples;
        std::size_t position = 0; // in samples
    };

    QAudioFormat m_format;
    std::map<SoundId, Voice> m_cues;
    std::unique_ptr<LoopStream> m_loop;
    std::vector<float> m_mix;
};

} // namespace hourbloom::audio
