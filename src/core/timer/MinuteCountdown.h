#pragma once

#include "core/timer/TimerEngine.h"

#include <optional>

namespace hourbloom {

// The countdown read by the minute, for what should not follow every second
// of the display (a screen reader, the tray): a new line at once when the
// timer's state changes (a period starts, turns into another, ends or stops),
// and while a period runs only when its whole minutes left change.
class MinuteCountdown final
{
public:
    struct Line
    {
        TimerEngine::State state = TimerEngine::State::Idle;
        int minutesLeft = 0; // rounded up, as the countdown reads

        friend bool operator==(const Line&, const Line&) = default;
    };

    // The line for the timer now, or nothing while the last one holds.
    std::optional<Line> next(TimerEngine::State state, int secondsRemaining);

private:
    std::optional<Line> m_said;
};

} // namespace hourbloom
