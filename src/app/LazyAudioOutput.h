#pragma once

#include "core/timer/AudioOutput.h"

#include <QLibrary>
#include <memory>

namespace hourbloom {

// Loads the sound module with the first sound and hands every sound to it.
// Without the module the program stays silent and says so once.
class LazyAudioOutput final : public AudioOutput
{
public:
    static constexpr const char* moduleName = "hourbloom_audio";

    // `modulePath` overrides where the module is looked for.
    explicit LazyAudioOutput(QString modulePath = {});
    ~LazyAudioOutput() override;

    bool playCue(SoundId id, QString* error) override;
    bool startLoop(SoundId track, double volume, QString* error) override;
    void stopLoop() override;

    bool isLoaded() const { return bool(m_output); }

private:
    AudioOutput* output(QString* error);

    QString m_modulePath;
    QLibrary m_library;
    std::unique_ptr<AudioOutput> m_output;
    bool m_failed = false;
};

} // namespace hourbloom
