/*
 * Runs one work period or break at a time, woken every second but measured from the start stamp on
 * the steady clock. A start fills in the whole period, each tick works out the seconds left, and
 * at zero the end is announced and either handed to the completion given at the start or followed
 * by a reset to idle. Starts, ticks that change the seconds and resets all report through
 * afterChange, which sounds the cues for phases and break marks and then emits changed.
 */
#include "core/timer/TimerEngine.h"

#include "core/common/CheckedNumber.h"
#include "core/common/Clock.h"
#include "core/store/Settings.h"
#include "core/timer/SoundCues.h"

#include <QLoggingCategory>
#include <cmath>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTimer, "hourbloom.timer")

TimerEngine::TimerEngine(const Clock& clock, SoundCues& sounds, double workMinutes,
                         double breakMinutes, QObject* parent)
    : QObject(parent), m_clock(clock), m_sounds(sounds), m_workMinutes(workMinutes),
      m_breakMinutes(breakMinutes)
{
    m_tick.setInterval(1000);
    // Qt's default coarse timer may be 5% off, 50 ms here, which could make the shown seconds
    // uneven.
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, &TimerEngine::tick);
}

QString TimerEngine::pomodoroStateText() const
{
    switch (m_state) {
    case State::Working:
        return QStringLiteral("working");
    case State::Breaking:
        return QStringLiteral("breaking");
    case State::Idle:
        break;
    }
    return QStringLiteral("idle");
}

double TimerEngine::progressPercentage() const
{
    // A length that rounds to zero seconds would otherwise divide by zero.
    return m_totalTime == 0 ? 0.0 : double(elapsedSeconds()) / m_totalTime * 100.0;
}

QString TimerEngine::currentPhase() const
{
    if (!isWorking()) {
        return {};
    }
    const double elapsed = elapsedSeconds() / 60.0;
    // The limits are inclusive: a second that falls exactly on one still belongs to the earlier
    // phase. Time past the end of r2 is "t".
    if (elapsed <= r1Duration()) {
        return QStringLiteral("r1");
    }
    if (elapsed <= r1Duration() + wDuration()) {
        return QStringLiteral("w1");
    }
    if (elapsed <= r1Duration() + 2 * wDuration()) {
        return QStringLiteral("w2");
    }
    if (elapsed <= r1Duration() + 2 * wDuration() + r2Duration()) {
        return QStringLiteral("r2");
    }
    return QStringLiteral("t");
}

double TimerEngine::currentPhaseProgress() const
{
    const QString phase = currentPhase();
    if (phase.isEmpty()) {
        return 0.0;
    }
    const double elapsed = elapsedSeconds() / 60.0;
    double start = 0;
    double length = r1Duration();
    if (phase == u"w1") {
        start = r1Duration();
        length = wDuration();
    } else if (phase == u"w2") {
        start = r1Duration() + wDuration();
        length = wDuration();
    } else if (phase == u"r2") {
        start = r1Duration() + 2 * wDuration();
        length = r2Duration();
    } else if (phase == u"t") {
        start = r1Duration() + 2 * wDuration() + r2Duration();
        length = tDuration();
    }
    // The starts and lengths above must add up as the limits in currentPhase do, or progress would
    // leave the range of 0 to 100. A phase without length reads 0.
    return length > 0 ? (elapsed - start) / length * 100.0 : 0.0;
}

void TimerEngine::startWorking(std::optional<double> minutes, Completion onComplete)
{
    start(State::Working, usableMinutes(minutes, m_workMinutes), std::move(onComplete));
}

void TimerEngine::startBreak(std::optional<double> minutes, Completion onComplete)
{
    start(State::Breaking, usableMinutes(minutes, m_breakMinutes), std::move(onComplete));
}

double TimerEngine::usableMinutes(std::optional<double> minutes, double reference)
{
    // A length no period can have (NaN, negative, over a day) runs the reference length.
    return checked::real(minutes.value_or(reference), 0, Settings::maxDurationMinutes)
        .value_or(reference);
}

void TimerEngine::start(State state, double minutes, Completion onComplete)
{
    m_tick.stop();
    m_state = state;
    // Rounded to whole seconds: 0.51 minutes are 30.6 seconds and run as 31.
    m_totalTime = int(std::lround(minutes * 60.0));
    m_timeRemaining = m_totalTime;
    m_start = Start{m_clock.nowMs(), m_clock.steadyMs()};
    m_isGray = false;
    // Read before the move below, which may leave onComplete empty. A period counts as part of a
    // sequence exactly when it has a completion, and such a break starts without BREAK_START.
    m_isFromSequence = bool(onComplete);
    m_onComplete = std::move(onComplete);
    // A new break sounds all its marks, even when it replaces a running break.
    m_soundedMarks.clear();
    if (state == State::Working) {
        qCInfo(lcTimer) << "Playing work start sound";
        m_sounds.playSound(SoundId::WORK_START);
        m_sounds.startWhiteNoise();
    } else if (!m_isFromSequence) {
        m_sounds.playSound(SoundId::BREAK_START);
    }
    m_tick.start();
    // Comes last, so that listeners to changed() see the new period complete.
    afterChange();
}

qint64 TimerEngine::periodClockMs() const
{
    if (!m_start) {
        return m_clock.nowMs();
    }
    // Start time on the wall plus steady time since: a period begun at 10:00 reads 10:25 after 25
    // minutes, even if the wall clock was meanwhile set to 11:00.
    return m_start->wallMs + (m_clock.steadyMs() - m_start->steadyMs);
}

void TimerEngine::tick()
{
    if (!m_start) {
        return;
    }
    // Always from the clock, so a late or missed tick loses no time; from the
    // steady one, so a wall clock set back or forward neither freezes nor
    // skips the period, and time asleep still counts.
    const qint64 elapsed = qMax<qint64>(0, (m_clock.steadyMs() - m_start->steadyMs) / 1000);
    // With 1500 seconds in total and 61 elapsed, 1439 are left; a period overslept stops at 0.
    const int remaining = int(qMax<qint64>(0, m_totalTime - elapsed));
    if (remaining != m_timeRemaining) {
        m_timeRemaining = remaining;
        afterChange();
    }
    // Kept outside the change check, so a period of zero length still ends at its first tick.
    // m_start is tested again because a listener to changed() may have reset the timer.
    if (m_timeRemaining == 0 && m_start) {
        finish();
    }
}

void TimerEngine::finish()
{
    m_tick.stop();
    // Copied now, since the reset below sets m_state to Idle.
    const State ended = m_state;
    // How long ago the period ended, told on the wall clock as it reads now.
    const qint64 steadyEnd =
        m_start ? m_start->steadyMs + qint64(m_totalTime) * 1000 : m_clock.steadyMs();
    // If the steady clock is 600 seconds past the end and the wall reads 10:40, the end is told as
    // 10:30.
    const qint64 since = m_clock.steadyMs() - steadyEnd;
    const qint64 endedAt = m_clock.nowMs() - since;
    if (isWorking()) {
        m_sounds.playSound(SoundId::WORK_END);
        m_sounds.stopWhiteNoise();
    } else if (isBreaking()) {
        m_sounds.playSound(SoundId::BREAK_END);
    }
    Q_EMIT periodEnded(ended, endedAt, since > lateEndMs);
    // The completion is taken out and m_start cleared before the call, because the call may start
    // a period that fills both again; clearing them afterwards would wipe the new one. m_state is
    // not set to Idle on this path, so the completion has to start a period or reset the timer.
    if (m_onComplete) {
        // The caller decides what follows; it may start the next period at once.
        const Completion onComplete = std::exchange(m_onComplete, {});
        m_start.reset();
        onComplete();
    } else {
        resetTimer();
    }
}

void TimerEngine::cancelTimer()
{
    if (isWorking()) {
        m_sounds.playSound(SoundId::WORK_END);
        m_sounds.stopWhiteNoise();
    } else if (isBreaking()) {
        m_sounds.playSound(SoundId::BREAK_END);
    }
    resetTimer();
}

void TimerEngine::resetTimer()
{
    if (isWorking()) {
        m_sounds.playSound(SoundId::WORK_END);
    } else if (isBreaking()) {
        m_sounds.playSound(SoundId::BREAK_END);
    }
    m_isGray = true;
    m_tick.stop();
    m_state = State::Idle;
    m_timeRemaining = 0;
    m_isFromSequence = false;
    m_onComplete = {};
    m_start.reset();
    // Besides stopping the noise, this keeps toggleWhiteNoise from starting it until
    // setWhiteNoiseActive(true) is called.
    m_sounds.setWhiteNoiseActive(false);
    afterChange();
}

void TimerEngine::afterChange()
{
    const QString phase = currentPhase();
    // Compared with the last phase, so a cue sounds once on entering w1, w2 or r2. If one late
    // tick skips several phases, only the phase reached sounds.
    if (phase != m_lastPhase) {
        m_lastPhase = phase;
        if (!phase.isEmpty()) {
            qCInfo(lcTimer) << "newPhase" << phase;
            if (phase == u"w1" || phase == u"w2" || phase == u"r2") {
                m_sounds.playSound(SoundId::WORK_MIDDLE);
            }
        }
    }

    if (!isBreaking()) {
        m_soundedMarks.clear();
    } else {
        for (int k = 1; k <= 4; ++k) {
            // The marks split the break into fifths: 300 seconds give 60, 120, 180 and 240.
            const int mark = int(std::lround(m_totalTime / 5.0 * k));
            // The set keeps a mark from sounding twice in one break. A mark passed by a second or
            // more, as during sleep, stays silent.
            if (!m_soundedMarks.contains(k) && std::abs(elapsedSeconds() - mark) < 1) {
                m_soundedMarks.insert(k);
                m_sounds.playSound(SoundId::PHASE_BREAK);
            }
        }
    }
    Q_EMIT changed();
}

} // namespace hourbloom
