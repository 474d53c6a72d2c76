#include "core/timer/SequenceRunner.h"

#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"

#include <algorithm>

namespace hourbloom {

SequenceRunner::SequenceRunner(TimerEngine& timer, SoundCues& sounds, QObject* parent)
    : QObject(parent), m_timer(timer), m_sounds(sounds)
{
}

void SequenceRunner::start(const QList<sequence::Step>& steps)
{
    if (steps.isEmpty() || m_running) {
        return;
    }
    ++m_run;
    m_steps = steps;
    m_running = true;
    m_current = 0;
    m_workNumber = 1;
    m_workCount = int(std::count_if(steps.cbegin(), steps.cend(),
                                    [](const sequence::Step& s) { return s.work; }));
    Q_EMIT runningChanged(true);
    m_sounds.setWhiteNoiseActive(true);
    run(0, true);
}

void SequenceRunner::run(qsizetype step, bool first)
{
    m_current = step;
    Q_EMIT stepChanged(step);
    const sequence::Step& s = m_steps[step];
    const quint64 generation = m_run;
    const auto done = [this, step, generation, work = s.work] {
        if (generation != m_run || !m_running) {
            return;
        }
        if (work) {
            ++m_workNumber;
        }
        if (step + 1 >= m_steps.size()) {
            finish();
        } else {
            run(step + 1, false);
        }
    };
    if (s.work) {
        m_timer.startWorking(s.minutes, done);
    } else {
        // A break the sequence starts is silent, but the first step sounds its own start.
        if (first) {
            m_sounds.playSound(SoundId::BREAK_START);
        }
        m_timer.startBreak(s.minutes, done);
    }
}

void SequenceRunner::stop()
{
    // Stop works without a run too: it ends whatever the timer runs (a period
    // started from the tray or a key) and leaves the panel as a run's end does.
    finish();
}

void SequenceRunner::finish()
{
    ++m_run;
    m_timer.resetTimer();
    m_running = false;
    Q_EMIT runningChanged(false);
    m_sounds.setWhiteNoiseActive(false);
    m_current = 0;
    m_workNumber = 1;
    m_workCount = 0;
    m_steps.clear();
    Q_EMIT stepChanged(0);
}

} // namespace hourbloom
