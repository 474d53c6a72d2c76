/*
 * Lets callers outside the window drive the timer and follow its status. Each command checks the
 * timer's state first, where it has a condition, and answers with a Refusal instead of acting;
 * otherwise it presses the matching button. Signals from the timer, the period's to-do and the
 * pomodoro tally lead to onChange(), which compares a fresh status with the last one told and
 * signals only a difference worth showing.
 */
#include "core/shell/TimerRemote.h"

#include "core/common/DateHelpers.h"
#include "core/shell/AppContext.h"
#include "core/shell/PeriodTodo.h"
#include "core/today/PomoTally.h"

namespace hourbloom {

namespace {

// The timer's own part of the status: what changes with its seconds.
TimerStatus timerPart(const TimerEngine& timer)
{
    TimerStatus status;
    status.state = timer.isWorking()    ? QStringLiteral("working")
                   : timer.isBreaking() ? QStringLiteral("break")
                                        : QStringLiteral("idle");
    // When idle, both times keep the defaults of a new status.
    if (timer.isActive()) {
        status.remaining = timer.timeRemaining();
        status.elapsed = timer.totalTime() - timer.timeRemaining();
    }
    status.phase = timer.currentPhase();
    return status;
}

} // namespace

// m_told is filled by status(), which reads m_context, so m_context must stay declared before it.
TimerRemote::TimerRemote(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context),
      m_buttons(context.timer(), context.settings(), context.statistics()), m_told(status())
{
    connect(&context.timer(), &TimerEngine::changed, this, &TimerRemote::onTimer);
    connect(&context.periodTodo(), &PeriodTodo::changed, this, &TimerRemote::onChange);
    connect(&context.pomo(), &PomoTally::changed, this, &TimerRemote::onChange);
}

TimerRemote::Refusal TimerRemote::start()
{
    if (m_context.timer().isWorking()) {
        return Refusal::Working;
    }
    m_buttons.pressWork();
    return Refusal::None;
}

TimerRemote::Refusal TimerRemote::takeBreak(qint64 minutes)
{
    // Checked before the cast to int below, which the upper limit of 1440 keeps in range. Bad
    // minutes are reported even when a break is running.
    if (minutes < 1 || minutes > longestBreakMinutes) {
        return Refusal::BadMinutes;
    }
    if (m_context.timer().isBreaking()) {
        return Refusal::OnBreak;
    }
    m_buttons.pressBreak(int(minutes));
    return Refusal::None;
}

TimerRemote::Refusal TimerRemote::takeUsualBreak()
{
    if (m_context.timer().isBreaking()) {
        return Refusal::OnBreak;
    }
    m_buttons.startBreak();
    return Refusal::None;
}

TimerRemote::Refusal TimerRemote::stop()
{
    if (!m_context.timer().isActive()) {
        return Refusal::Idle;
    }
    m_buttons.stop();
    return Refusal::None;
}

TimerRemote::Refusal TimerRemote::squash()
{
    if (!m_context.timer().isWorking()) {
        return Refusal::NotWorking;
    }
    // The same press as in start(); only the state checked beforehand makes it a squash here.
    m_buttons.pressWork();
    return Refusal::None;
}

TimerRemote::Refusal TimerRemote::startOrSquash()
{
    m_buttons.pressWork();
    return Refusal::None;
}

TimerRemote::Status TimerRemote::status() const
{
    Status status = timerPart(m_context.timer());
    status.todo = m_context.periodTodo().title();
    const QString today = dates::formatAnyDate(dates::getDayStart(m_context.clock()));
    status.day = m_context.pomo().getPomoCountByDate(today);
    status.total = m_context.pomo().globalRealPomo();
    return status;
}

QString TimerRemote::refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Working:
        return QStringLiteral("a work period is already running");
    case Refusal::OnBreak:
        return QStringLiteral("a break is already running");
    case Refusal::NotWorking:
        return QStringLiteral("no work period is running");
    case Refusal::Idle:
        return QStringLiteral("nothing is running");
    case Refusal::BadMinutes:
        return QStringLiteral("a break lasts from 1 to %1 minutes").arg(longestBreakMinutes);
    }
    return {};
}

void TimerRemote::onTimer()
{
    // Most ticks only count a second down, which no panel is told of: they
    // look nothing up in the lists.
    const Status now = timerPart(m_context.timer());
    // Whole minutes are compared: going from 59 to 60 seconds elapsed changes 0 to 1 and passes
    // on, while 60 to 61 stops here.
    if (now.state == m_told.state && now.phase == m_told.phase &&
        now.elapsed / 60 == m_told.elapsed / 60) {
        return;
    }
    onChange();
}

void TimerRemote::onChange()
{
    const Status now = status();
    Status told = m_told;
    // The seconds alone tell nothing new; a new minute does.
    const bool sameMinute = now.elapsed / 60 == told.elapsed / 60;
    if (sameMinute) {
        // The copy told takes over the current seconds, so the comparison below sees only the
        // other fields. With 65 seconds told and 70 now, both are in minute 1 and nothing is
        // signalled unless something else differs.
        told.remaining = now.remaining;
        told.elapsed = now.elapsed;
    }
    if (now == told) {
        return;
    }
    // Stored before the signal, so a slot that leads back here compares with the new status.
    m_told = now;
    Q_EMIT statusChanged();
}

} // namespace hourbloom
