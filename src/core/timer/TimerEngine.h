#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <set>

namespace hourbloom {

class Clock;
class SoundCues;

// The one clock of the program ("timer"): runs one work period or break at a
// time, with its phases and cues. Lengths run on the clock's steady time; the
// wall clock only stamps. Nothing is stored.
class TimerEngine final : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        Working,
        Breaking,
    };
    using Completion = std::function<void()>;

    // `workMinutes` (W) and `breakMinutes` (B) are the lengths used when a start
    // names none; W is also the base of the phases. Both stay fixed for the run.
    TimerEngine(const Clock& clock, SoundCues& sounds, double workMinutes, double breakMinutes,
                QObject* parent = nullptr);

    void startWorking(std::optional<double> minutes = {}, Completion onComplete = {});
    void startBreak(std::optional<double> minutes = {}, Completion onComplete = {});
    void cancelTimer();
    void resetTimer();
    // Brings the countdown up to the clock; the one-second tick calls it.
    void tick();
    // Now as the running period counts it: its wall-clock start plus the
    // steady time since, so stamps taken in one period keep their true
    // distance when the wall clock is set meanwhile. The wall clock when idle.
    qint64 periodClockMs() const;

    State pomodoroState() const { return m_state; }
    QString pomodoroStateText() const;
    int timeRemaining() const { return m_timeRemaining; }
    int totalTime() const { return m_totalTime; }
    bool isGray() const { return m_isGray; }
    bool isFromSequence() const { return m_isFromSequence; }
    bool isActive() const { return m_state != State::Idle; }
    bool isWorking() const { return m_state == State::Working; }
    bool isBreaking() const { return m_state == State::Breaking; }
    bool isTicking() const { return m_tick.isActive(); }
    double progressPercentage() const;
    // "r1", "w1", "w2", "r2", "t", or empty when not working.
    QString currentPhase() const;
    double currentPhaseProgress() const;
    double r1Duration() const { return m_workMinutes * 2.0 / 25.0; }
    double wDuration() const { return m_workMinutes * 10.5 / 25.0; }
    double r2Duration() const { return m_workMinutes * 1.0 / 25.0; }
    double tDuration() const { return m_workMinutes * 1.0 / 25.0; }
    static constexpr double redBarOffsetPercentage = 2.0 / 25.0;
    static constexpr double redBarPercentage = 21.0 / 25.0;
    double workMinutes() const { return m_workMinutes; }
    double breakMinutes() const { return m_breakMinutes; }

    // A period that ended this much after its end was missed (the machine slept).
    static constexpr qint64 lateEndMs = 60'000;

Q_SIGNALS:
    // Any field above may have changed.
    void changed();
    // A period ran to its end (not stopped): which one, when it ended by the
    // wall clock, and whether that was noticed only later.
    void periodEnded(hourbloom::TimerEngine::State period, qint64 endedAtMs, bool late);

private:
    static double usableMinutes(std::optional<double> minutes, double reference);
    void start(State state, double minutes, Completion onComplete);
    void finish();
    void afterChange();
    int elapsedSeconds() const { return m_totalTime - m_timeRemaining; }

    const Clock& m_clock;
    SoundCues& m_sounds;
    const double m_workMinutes;
    const double m_breakMinutes;
    QTimer m_tick;
    State m_state = State::Idle;
    int m_timeRemaining = 0;
    int m_totalTime = 0;
    bool m_isGray = false;
    bool m_isFromSequence = false;
    struct Start
    {
        qint64 wallMs;
        qint64 steadyMs;
    };
    std::optional<Start> m_start;
    Completion m_onComplete;
    QString m_lastPhase;
    std::set<int> m_soundedMarks;
};

} // namespace hourbloom
