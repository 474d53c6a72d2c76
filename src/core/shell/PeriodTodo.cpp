#include "core/shell/PeriodTodo.h"

#include "core/activities/RowLookup.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeSelection.h"
#include "core/store/SettingsStore.h"
#include "core/today/TodayRows.h"

#include <utility>

namespace hourbloom {

using rowlookup::findById;

PeriodTodo::PeriodTodo(TimerEngine& timer, SettingsStore& settings, const Clock& clock,
                       QObject* parent)
    : QObject(parent), m_timer(timer), m_settings(settings), m_clock(clock)
{
    connect(&timer, &TimerEngine::changed, this, &PeriodTodo::onTimer);
    connect(&timer, &TimerEngine::periodEnded, this,
            [this](TimerEngine::State period, qint64 endedAtMs, bool late) {
                onEnded(period);
                Q_EMIT ended(period, endedAtMs, late);
            });
}

void PeriodTodo::attach(HomeLists& lists, const HomeSelection& selection)
{
    m_lists = &lists;
    m_selection = &selection;
    // A rename shows at once; a box ticked or the to-do closed by hand takes the offer.
    connect(&lists, &HomeLists::changed, this, [this] {
        if (!m_todo && !m_offered) {
            return; // nothing shown that the lists could change
        }
        if (m_offered && !offerStands()) {
            m_offered.reset();
        }
        Q_EMIT changed();
    });
}

std::optional<qint64> PeriodTodo::pick() const
{
    if (!m_lists) {
        return std::nullopt;
    }
    const TodoList& todos = m_lists->todos();
    if (m_selection && m_selection->selectedRowId()) {
        const Todo* picked = findById(todos, *m_selection->selectedRowId());
        if (picked && !todayrows::isClosed(*picked)) {
            return picked->id.optional();
        }
    }
    // Today's to-dos in their ranking: the first one under way.
    const TodoList today = todayrows::todosOfDay(todos, dates::getDayStart(m_clock));
    for (const qsizetype i : todayrows::todoOrder(today)) {
        if (today[i].status.optional() == ActivityStatus::Ongoing) {
            return today[i].id.optional();
        }
    }
    return std::nullopt;
}

void PeriodTodo::onTimer()
{
    const bool working = m_timer.isWorking();
    if (working == m_working) {
        return;
    }
    m_working = working;
    if (working) {
        // A new period: the last one's offer is over.
        m_offered.reset();
        m_todo = pick();
        Q_EMIT changed();
    } else if (m_todo) {
        // Squashed or ended: the offer, if any, was made by `periodEnded` first.
        m_todo.reset();
        Q_EMIT changed();
    }
}

void PeriodTodo::onEnded(TimerEngine::State period)
{
    if (period != TimerEngine::State::Working) {
        return;
    }
    // The period is over even when the next one starts at once (a sequence).
    m_working = false;
    const std::optional<qint64> todo = std::exchange(m_todo, std::nullopt);
    const Todo* record = todo && m_lists ? findById(m_lists->todos(), *todo) : nullptr;
    // Only a to-do with a box left to tick is offered.
    if (!record || !m_settings.settings().tickOffer() || !todayrows::nextBoxTicked(*record)) {
        Q_EMIT changed();
        return;
    }
    m_offered = todo;
    m_offeredBoxes = record->realPomo.valueOr({});
    Q_EMIT changed();
}

bool PeriodTodo::offerStands() const
{
    const Todo* todo = m_offered && m_lists ? findById(m_lists->todos(), *m_offered) : nullptr;
    return todo && !todayrows::isClosed(*todo) && todo->realPomo.valueOr({}) == m_offeredBoxes &&
           todayrows::nextBoxTicked(*todo);
}

QString PeriodTodo::titleOf(std::optional<qint64> todoId) const
{
    if (!todoId || !m_lists) {
        return {};
    }
    const Todo* todo = findById(m_lists->todos(), *todoId);
    return todo ? todo->activityTitle.valueOr(QString()) : QString();
}

QString PeriodTodo::title() const
{
    return titleOf(m_todo); // kept only while its period runs
}

QString PeriodTodo::offer() const
{
    const QString title = titleOf(m_offered);
    return title.isEmpty() ? QString() : offerText(title);
}

QString PeriodTodo::offerText(const QString& title)
{
    return tr("给「%1」打勾").arg(title);
}

bool PeriodTodo::takeOffer()
{
    return m_offered && takeOffer(*m_offered);
}

bool PeriodTodo::takeOffer(qint64 expected)
{
    // An older notification's action finds its offer gone, or another one made.
    if (m_offered != expected || !offerStands()) {
        return false;
    }
    // Standing, the offer's to-do is there with a box left.
    const QList<qint64> ticked = *todayrows::nextBoxTicked(*findById(m_lists->todos(), expected));
    m_offered.reset();
    Q_EMIT changed();
    m_lists->act(&ActivityOperations::updateTodoPomo, expected, ticked);
    return true;
}

} // namespace hourbloom
