#include "core/shell/PeriodTodo.h"

#include "core/common/Clock.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeSelection.h"
#include "core/store/SettingsStore.h"
#include "core/today/TodayRows.h"

#include <QDateTime>
#include <limits>
#include <utility>

namespace hourbloom {

namespace {

const Todo* findTodo(const TodoList& todos, qint64 id)
{
    for (const Todo& todo : todos) {
        if (todo.id.optional() == id) {
            return &todo;
        }
    }
    return nullptr;
}

// Ranked 1 first, 10 last, unranked after them.
qint64 rankOf(const Todo& todo)
{
    const qint64 priority = todo.priority.valueOr(0);
    return priority >= 1 ? priority : std::numeric_limits<qint64>::max();
}

} // namespace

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
        if (const Todo* todo = findTodo(todos, *m_selection->selectedRowId())) {
            const ActivityStatus status = todo->status.valueOr(ActivityStatus::Idle);
            if (status != ActivityStatus::Done && status != ActivityStatus::Cancelled) {
                return todo->id.optional();
            }
        }
    }
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const Todo* best = nullptr;
    for (const Todo& todo : todos) {
        if (todo.status.valueOr(ActivityStatus::Idle) != ActivityStatus::Ongoing ||
            QDateTime::fromMSecsSinceEpoch(todo.id.valueOr(0)).date() != today) {
            continue;
        }
        if (!best || rankOf(todo) < rankOf(*best)) {
            best = &todo;
        }
    }
    return best ? best->id.optional() : std::nullopt;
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
    const Todo* record = todo && m_lists ? findTodo(m_lists->todos(), *todo) : nullptr;
    // Only a to-do with a box left to tick is offered.
    if (!record || !m_settings.settings().tickOffer() || !todayrows::nextBoxTicked(*record)) {
        Q_EMIT changed();
        return;
    }
    m_offered = todo;
    m_offeredBoxes = record->realPomo.valueOr({});
    Q_EMIT changed();
    Q_EMIT offered(offer());
}

bool PeriodTodo::offerStands() const
{
    const Todo* todo = m_offered && m_lists ? findTodo(m_lists->todos(), *m_offered) : nullptr;
    if (!todo) {
        return false;
    }
    const ActivityStatus status = todo->status.valueOr(ActivityStatus::Idle);
    return status != ActivityStatus::Done && status != ActivityStatus::Cancelled &&
           todo->realPomo.valueOr({}) == m_offeredBoxes && todayrows::nextBoxTicked(*todo);
}

QString PeriodTodo::titleOf(std::optional<qint64> todoId) const
{
    if (!todoId || !m_lists) {
        return {};
    }
    const Todo* todo = findTodo(m_lists->todos(), *todoId);
    return todo ? todo->activityTitle.valueOr(QString()) : QString();
}

QString PeriodTodo::title() const
{
    return m_working ? titleOf(m_todo) : QString();
}

QString PeriodTodo::offer() const
{
    const QString title = titleOf(m_offered);
    return m_offered && !title.isEmpty() ? offerText(title) : QString();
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
    if (m_offered != expected || !m_lists || !offerStands()) {
        return false;
    }
    const qint64 id = *std::exchange(m_offered, std::nullopt);
    Q_EMIT changed();
    const Todo* todo = findTodo(m_lists->todos(), id);
    if (!todo) {
        return false;
    }
    const std::optional<QList<qint64>> ticked = todayrows::nextBoxTicked(*todo);
    if (!ticked) {
        return false;
    }
    m_lists->act(&ActivityOperations::updateTodoPomo, id, *ticked);
    return true;
}

} // namespace hourbloom
