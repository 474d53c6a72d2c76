#pragma once

#include "core/timer/TimerButtons.h"
#include "core/timer/TimerStatus.h"

#include <QObject>
#include <QString>

namespace hourbloom {

class AppContext;

// The timer as the desktop drives it from outside the window (the session
// bus, the command line): the same rules as the window's buttons, arguments
// checked, and a status that changes only when something a panel shows does.
class TimerRemote final : public QObject
{
    Q_OBJECT

public:
    using Status = TimerStatus;

    enum class Refusal
    {
        None,
        Working,    // a work period runs already
        OnBreak,    // a break runs already
        NotWorking, // no work period to squash
        Idle,       // nothing runs to stop
        BadMinutes, // a break from 1 to 1440 minutes
    };
    static constexpr qint64 longestBreakMinutes = 24 * 60;

    explicit TimerRemote(AppContext& context, QObject* parent = nullptr);

    // The Wind-up button, when no work period runs.
    Refusal start();
    Refusal takeBreak(qint64 minutes);
    // A break of the settings' length, as the keys and the tray start one.
    Refusal takeUsualBreak();
    // Ends whatever runs, logged as its button.
    Refusal stop();
    // The Squash button, when a work period runs.
    Refusal squash();
    // The first key of the window's table: squashes a running work period,
    // else starts one.
    Refusal startOrSquash();

    Status status() const;
    static QString refusalText(Refusal refusal);

Q_SIGNALS:
    // The state, the phase, the to-do or a count changed, or another minute
    // of the period went by; never for each second.
    void statusChanged();

private:
    void onTimer();
    void onChange();

    AppContext& m_context;
    TimerButtons m_buttons;
    Status m_told;
};

} // namespace hourbloom
