#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace hourbloom {

enum class SoundId
{
    WORK_START,
    WORK_MIDDLE,
    WORK_END,
    BREAK_START,
    BREAK_END,
    PHASE_BREAK,
    WHITE_NOISE,
    WORK_TICK,
};

inline constexpr std::array allSoundIds{
    SoundId::WORK_START, SoundId::WORK_MIDDLE, SoundId::WORK_END,    SoundId::BREAK_START,
    SoundId::BREAK_END,  SoundId::PHASE_BREAK, SoundId::WHITE_NOISE, SoundId::WORK_TICK,
};

// The identifier as stored and logged: "work_start", "phase_break", ...
QString soundIdText(SoundId id);
std::optional<SoundId> soundIdFromText(QStringView text);
// The embedded file a sound plays: "/sounds/break_middle.wav" for PHASE_BREAK.
QString soundResourcePath(SoundId id);

} // namespace hourbloom
