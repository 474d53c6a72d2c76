#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace hourbloom {

class Clock;

// Says when the local calendar day changes while the program runs: a timer
// to the next midnight, and a coarse look once a minute that notices what a
// timer cannot, a wall clock set forward or back, or a machine that slept
// past midnight, and then sets the timer again.
class MidnightWatch final : public QObject
{
    Q_OBJECT

public:
    static constexpr int lookIntervalMs = 60'000;
    // A wall clock that moved this much against the monotonic one has jumped.
    static constexpr qint64 jumpMs = 2000;

    explicit MidnightWatch(const Clock& clock, QObject* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_look.isActive(); }
    // Milliseconds the timer waits for now; -1 when stopped.
    int armedForMs() const { return m_midnight.isActive() ? m_midnight.remainingTime() : -1; }

public Q_SLOTS:
    // Compares the day and the clocks now; the timers call it.
    void look();

Q_SIGNALS:
    void dayChanged();

private:
    void arm();

    const Clock& m_clock;
    QTimer m_midnight;
    QTimer m_look;
    qint64 m_day = 0;         // the start of the day armed for
    qint64 m_armedWallMs = 0; // the wall clock when armed
    QElapsedTimer m_sinceArmed;
};

} // namespace hourbloom
