#pragma once

#include "core/timer/SequenceText.h"

#include <QObject>

namespace hourbloom {

class SoundCues;
class TimerEngine;

// Runs a parsed sequence step by step on the timer: each period's end starts
// the next; the last one's end, or stop, finishes it.
class SequenceRunner final : public QObject
{
    Q_OBJECT

public:
    SequenceRunner(TimerEngine& timer, SoundCues& sounds, QObject* parent = nullptr);

    bool isRunning() const { return m_running; }
    const QList<sequence::Step>& steps() const { return m_steps; }
    qsizetype currentStep() const { return m_current; }
    int workNumber() const { return m_workNumber; }
    int workCount() const { return m_workCount; }

    // Starts `steps` (not empty).
    void start(const QList<sequence::Step>& steps);
    // Ends the run, or without one whatever period the timer runs.
    void stop();

Q_SIGNALS:
    // "pomo-seq-running".
    void runningChanged(bool running);
    // The step on show moved (or the run ended).
    void stepChanged(qsizetype step);

private:
    void run(qsizetype step, bool first);
    void finish();

    TimerEngine& m_timer;
    SoundCues& m_sounds;
    QList<sequence::Step> m_steps;
    bool m_running = false;
    qsizetype m_current = 0;
    int m_workNumber = 1;
    int m_workCount = 0;
    // Completions of an earlier run must not move a later one.
    quint64 m_run = 0;
};

} // namespace hourbloom
