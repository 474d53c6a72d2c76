/*
 * Passes cues straight to the output and runs one looping noise, logging failures instead of
 * returning them. Whether the noise is wanted, held and playing are separate flags, so a hold can
 * silence it without forgetting the request. The loop is started only in playNoise and stopped
 * only in silenceNoise, which keep m_noisePlaying in step.
 */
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
    if (!m_settings.settings().isWhiteNoiseEnabled()) {
        return;
    }
    // Has to come before the next line, because it clears m_noiseWanted.
    stopWhiteNoise();
    m_noiseWanted = true;
    if (!m_noiseHeld) {
        playNoise();
    }
}

void SoundCues::playNoise()
{
    // An unknown track name falls back to WORK_TICK, played at full volume; other tracks play at
    // 0.3.
    const SoundId track =
        soundIdFromText(m_settings.settings().whiteNoiseSoundTrack()).value_or(SoundId::WORK_TICK);
    const double volume = track == SoundId::WORK_TICK ? 1.0 : 0.3;
    QString error;
    if (!m_output.startLoop(track, volume, &error)) {
        qCCritical(lcSound).noquote() << "白噪音 play 错误" << error;
        // m_noiseWanted stays set after a failure, so the end of a later hold tries again.
        return;
    }
    m_noisePlaying = true;
}

void SoundCues::stopWhiteNoise()
{
    m_noiseWanted = false;
    silenceNoise();
}

void SoundCues::silenceNoise()
{
    if (!m_noisePlaying) {
        return;
    }
    m_output.stopLoop();
    m_noisePlaying = false;
}

void SoundCues::holdWhiteNoise(bool held)
{
    if (held == m_noiseHeld) {
        return;
    }
    m_noiseHeld = held;
    if (held) {
        silenceNoise();
    } else if (m_noiseWanted && !m_noisePlaying) {
        playNoise();
    }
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
    // Switching on while the noise is not allowed only stores the setting.
    const bool enabled = !m_settings.settings().isWhiteNoiseEnabled();
    m_settings.set(&Settings::setWhiteNoiseEnabled, enabled);
    if (!enabled) {
        stopWhiteNoise();
    } else if (m_whiteNoiseAllowed) {
        startWhiteNoise();
    }
}

} // namespace hourbloom
