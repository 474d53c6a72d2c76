#pragma once

#include "core/timer/TimerEngine.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace hourbloom {

class Clock;
class HomeLists;
class HomeSelection;
class SettingsStore;

// The to-do a work period is for: the one picked out on the home page when the
// period starts, else today's ongoing one ranked first. When the period runs
// to its end, ticking its next box is offered; nothing is ever ticked but by
// the user, since people tick by hand.
class PeriodTodo final : public QObject
{
    Q_OBJECT

public:
    PeriodTodo(TimerEngine& timer, SettingsStore& settings, const Clock& clock,
               QObject* parent = nullptr);

    // The home page's lists and what it picked out, for as long as the page exists.
    void attach(HomeLists& lists, const HomeSelection& selection);

    // The running work period's to-do, as it is titled now; empty for none.
    QString title() const;
    std::optional<qint64> todoId() const { return m_todo; }
    // "给「title」打勾" after a work period ran to its end; empty for none.
    QString offer() const;
    static QString offerText(const QString& title);
    // The to-do offered, to be named when the offer is taken from elsewhere.
    std::optional<qint64> offeredTodo() const { return m_offered; }
    // Ticks the next box of the offered to-do, as a click on it would; false
    // when there is no offer (or one for another to-do than `expected`).
    bool takeOffer();
    bool takeOffer(qint64 expected);

Q_SIGNALS:
    // The title or the offer changed.
    void changed();
    // The timer's `periodEnded`, told once the offer, if any, is made.
    void ended(hourbloom::TimerEngine::State period, qint64 endedAtMs, bool late);

private:
    void onTimer();
    void onEnded(hourbloom::TimerEngine::State period);
    std::optional<qint64> pick() const;
    // The offered to-do still has the boxes it had, one left, and is open.
    bool offerStands() const;
    QString titleOf(std::optional<qint64> todoId) const;

    TimerEngine& m_timer;
    SettingsStore& m_settings;
    const Clock& m_clock;
    QPointer<HomeLists> m_lists;
    QPointer<const HomeSelection> m_selection;
    bool m_working = false;
    std::optional<qint64> m_todo;
    std::optional<qint64> m_offered;
    // The offered to-do's boxes when the offer was made: a tick by hand since
    // then has taken the offer.
    QList<qint64> m_offeredBoxes;
};

} // namespace hourbloom
