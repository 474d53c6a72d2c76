/*
 * Maps sound ids to their text and file paths; the reverse lookup and the paths build on
 * soundIdText, so a changed text changes both.
 */
#include "core/timer/SoundId.h"

namespace hourbloom {

QString soundIdText(SoundId id)
{
    switch (id) {
    case SoundId::WORK_START:
        return QStringLiteral("work_start");
    case SoundId::WORK_MIDDLE:
        return QStringLiteral("work_middle");
    case SoundId::WORK_END:
        return QStringLiteral("work_end");
    case SoundId::BREAK_START:
        return QStringLiteral("break_start");
    case SoundId::BREAK_END:
        return QStringLiteral("break_end");
    case SoundId::PHASE_BREAK:
        return QStringLiteral("phase_break");
    case SoundId::WHITE_NOISE:
        return QStringLiteral("white_noise");
    case SoundId::WORK_TICK:
        return QStringLiteral("work_tick");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn about
    // an enumerator missing above.
    return {};
}

std::optional<SoundId> soundIdFromText(QStringView text)
{
    // The match is exact and case-sensitive, and an id left out of allSoundIds could not be read
    // back.
    for (SoundId id : allSoundIds) {
        if (soundIdText(id) == text) {
            return id;
        }
    }
    return std::nullopt;
}

QString soundResourcePath(SoundId id)
{
    // The break marks reuse the work-middle chime's recording.
    const QString file =
        id == SoundId::PHASE_BREAK ? QStringLiteral("break_middle") : soundIdText(id);
    return QStringLiteral("/sounds/") + file + QStringLiteral(".wav");
}

} // namespace hourbloom
