#include "core/timer/SoundCues.h"

#include "core/store/SettingsStore.h"
#include "core/timer/AudioOutput.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcSound, "hourbloom.sound")

SoundCues::SoundCues(SettingsStore& settings, AudioOutput& output)
    : m_settings(settings), m_output(output)
{
}

void SoundCues::playSound(SoundId id)
{
    QString error;
    if (!m_output.playCue(id, &error)) {
        qCCritical(lcSound).noquote() << "Failed to play sound:" << soundIdText(id) << error;
    }
}

void SoundCues::startWhiteNoise()
{
    const Settings settings = m_settings.settings();
    if (!settings.isWhiteNoiseEnabled()) {
        return;
    }
    stopWhiteNoise();
    const SoundId track =
        soundIdFromText(settings.whiteNoiseSoundTrack()).value_or(SoundId::WORK_TICK);
    const double volume = track == SoundId::WORK_TICK ? 1.0 : 0.3;
    QString error;
    if (!m_output.startLoop(track, volume, &error)) {
        qCCritical(lcSound).noquote() << "白噪音 play 错误" << error;
        return;
    }
    m_noisePlaying = true;
}

void SoundCues::stopWhiteNoise()
{
    if (!m_noisePlaying) {
        return;
    }
    m_output.stopLoop();
    m_noisePlaying = false;
}

void SoundCues::setWhiteNoiseActive(bool allowed)
{
    m_whiteNoiseAllowed = allowed;
    if (allowed) {
        startWhiteNoise();
    } else {
        stopWhiteNoise();
    }
}

void SoundCues::toggleWhiteNoise()
{
    const bool enabled = !m_settings.settings().isWhiteNoiseEnabled();
    m_settings.set(&Settings::setWhiteNoiseEnabled, enabled);
    if (!enabled) {
        stopWhiteNoise();
    } else if (m_whiteNoiseAllowed) {
        startWhiteNoise();
    }
}

} // namespace hourbloom
