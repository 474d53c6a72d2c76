/*
 * Keeps the last line it gave out and answers again only when the state or the minutes differ from
 * it.
 */
#include "core/timer/MinuteCountdown.h"

namespace hourbloom {

std::optional<MinuteCountdown::Line> MinuteCountdown::next(TimerEngine::State state,
                                                           int secondsRemaining)
{
    Line now{state, 0};
    if (state != TimerEngine::State::Idle) {
        // Rounds up: 61 seconds give 2 minutes, 60 give 1.
        now.minutesLeft = secondsRemaining > 0 ? (secondsRemaining + 59) / 60 : 0;
    }
    if (m_said == now) {
        return std::nullopt;
    }
    m_said = now;
    return now;
}

} // namespace hourbloom
