#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

namespace hourbloom {

class AppContext;
class HomeLists;

// Time away from the desk during a work period. The desktop tells how long
// the session has been idle and whether the screen is locked; on the return
// from more than the settings' minutes away, the person is asked what the
// time was: an external interruption, time that counts, or a period to start
// over. White noise holds while the screen is locked.
class AwayWatch final : public QObject
{
    Q_OBJECT

public:
    // Idle for less than this is someone reading, not someone away.
    static constexpr qint64 idleFloorMs = 60'000;
    // How often the desktop need be asked while a period runs.
    static constexpr qint64 pollMs = 60'000;

    enum class Answer
    {
        Interruption, // "记为外部中断"
        KeepGoing,    // "继续计时"
        Restart,      // "重新开始这个番茄"
    };

    struct Away
    {
        qint64 minutes = 0;
        // The period's to-do's task record, where an interruption is noted.
        std::optional<qint64> taskId;
    };

    explicit AwayWatch(AppContext& context, QObject* parent = nullptr);

    // The home page's lists, for the period's to-do's task record.
    void attach(HomeLists& lists);

    // Whether the desktop's idle time is wanted: a work period runs and the
    // setting is on.
    bool watching() const;
    // The session has been idle this long, as of now.
    void sawIdle(qint64 idleMs);
    void setScreenLocked(bool locked);
    bool screenLocked() const { return m_locked; }

    // The return not yet answered.
    const std::optional<Away>& away() const { return m_away; }
    void answer(Answer answer);

    // "你离开了 N 分钟。"
    static QString awayText(qint64 minutes);

Q_SIGNALS:
    void watchingChanged(bool watching);
    // Back after the minutes the setting names, with the period still running.
    void returned(qint64 minutes);

private:
    void onTimer();
    void onSettings();
    void back(qint64 atSteadyMs);
    void awaySince(qint64 steadyMs);
    std::optional<qint64> periodTaskId() const;

    AppContext& m_context;
    QPointer<HomeLists> m_lists;
    qint64 m_limitMinutes = 0; // the setting's minutes
    bool m_watching = false;
    bool m_locked = false;
    // Steady time the period (or the watch, when the setting came on) began.
    qint64 m_watchedSince = 0;
    std::optional<qint64> m_awaySince;
    std::optional<Away> m_away;
};

} // namespace hourbloom
