#include "core/dayplan/TimelineDrag.h"

#include "core/dayplan/SegmentPlanner.h"
#include "core/records/PomoSums.h"

#include <QLoggingCategory>
#include <algorithm>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcDrag, "hourbloom.timeline")

namespace {

const Todo* findTodo(const TodoList& todos, qint64 id)
{
    const auto it = std::find_if(todos.cbegin(), todos.cend(),
                                 [id](const Todo& t) { return t.id.optional() == id; });
    return it == todos.cend() ? nullptr : &*it;
}

QString quoted(const Todo& todo)
{
    return QLatin1Char('"') + todo.activityTitle.valueOr(QString()) + QLatin1Char('"');
}

// Both ends are included: from 3 with a count of 2 reads [3~4].
QString interval(double from, double count)
{
    return QStringLiteral("[%1~%2]").arg(QString::number(from), QString::number(from + count - 1));
}

} // namespace

// A press during a running drag replaces it, and the target is cleared so that a release without a
// hover drops nothing.
void TimelineDrag::press(const TodoSegment& entry)
{
    qCInfo(lcDrag).noquote() << QStringLiteral("🟢 Mouse down: %1 todoIndex: %2")
                                    .arg(entry.todoId)
                                    .arg(entry.todoIndex);
    m_dragged = entry;
    m_target.reset();
}

void TimelineDrag::hover(const TodoList& todos, const PomodoroSegments& segments,
                         const QString& category, qsizetype k)
{
    if (!m_dragged) {
        return;
    }
    // Cleared before the checks, so moving off a valid segment leaves no old target for release to
    // use.
    m_target.reset();
    const QString wanted = m_dragged->pomoType == PomoType::Grape ? QStringLiteral("living")
                                                                  : QStringLiteral("working");
    const Todo* todo = findTodo(todos, m_dragged->todoId);
    // A 🍇 goes on living time only, everything else on working time.
    if (category != wanted || !todo || k < 0) {
        return;
    }
    qsizetype seen = 0;
    for (const PomodoroSegment& s : segments) {
        // The order of the tests matters: seen goes up only for work segments of this category.
        // With working, break, living and working segments, k = 1 picks the last one, index 3.
        if (s.isWork() && s.category == category && seen++ == k) {
            m_target = Target{s.index, segments::positionIndexOf(*todo, s.index, segments)};
            return;
        }
    }
}

std::optional<TimelineDrag::Drop> TimelineDrag::release(const TodoList& todos)
{
    if (!m_dragged) {
        return std::nullopt;
    }
    // Target and id are copied first because cancel() clears both. Ending the drag here means that
    // each return below leaves none running.
    const std::optional<Target> target = m_target;
    const qint64 draggedId = m_dragged->todoId;
    cancel();
    if (!target) {
        qCInfo(lcDrag).noquote() << QStringLiteral("🟡 Drop on invalid area. No action taken.");
        return std::nullopt;
    }
    const Todo* todo = findTodo(todos, draggedId);
    if (!todo) {
        return std::nullopt;
    }
    const double needed = effectivePomoCount(*todo);
    const qint64 S = target->position;
    qCInfo(lcDrag).noquote() << QStringLiteral("============== 拖拽操作开始 ==============");
    for (const Todo& other : todos) {
        if (other.positionIndex.has()) {
            qCInfo(lcDrag).noquote()
                << QStringLiteral("todoId:%1 %2 占用区间 %3")
                       .arg(QString::number(other.id.valueOr(0)), quoted(other),
                            interval(double(*other.positionIndex), effectivePomoCount(other)));
        }
    }
    qCInfo(lcDrag).noquote()
        << QStringLiteral("【拖拽目标】todoId:%1 %2, 需求格子数: %3, 拖放目标逻辑位置Index:%4, "
                          "目标区间: %5")
               .arg(QString::number(draggedId), quoted(*todo), QString::number(needed),
                    QString::number(S), interval(double(S), needed));

    const QString category = segments::todoCategory(*todo);
    for (const Todo& other : todos) {
        if (other.id.optional() == draggedId || !other.positionIndex.has() ||
            segments::todoCategory(other) != category) {
            continue;
        }
        const double X = double(*other.positionIndex);
        const double K = effectivePomoCount(other);
        const bool overlaps = !(double(S) + needed - 1 < X || X + K - 1 < double(S));
        if (overlaps) {
            qCInfo(lcDrag).noquote()
                << QStringLiteral("⚠️ 冲突：与todoId:%1 %2 占用区间%3发生重叠")
                       .arg(QString::number(other.id.valueOr(0)), quoted(other), interval(X, K));
            qCInfo(lcDrag).noquote() << QStringLiteral("🚨 发生位置冲突，本次拖拽操作取消。");
            return std::nullopt;
        }
    }
    // The map keeps the index in the day's whole segment list, while the returned Drop carries the
    // position within the category; the two numbers must not be swapped.
    m_dragMap.set(draggedId, target->segment);
    qCInfo(lcDrag).noquote() << QStringLiteral("✅ Drop successful: %1 %2 => 新逻辑区间 %3")
                                    .arg(QString::number(draggedId), quoted(*todo),
                                         interval(double(S), needed));
    return Drop{draggedId, S};
}

// Ends the drag but keeps the drops already accepted in the drag map.
void TimelineDrag::cancel()
{
    m_dragged.reset();
    m_target.reset();
}

} // namespace hourbloom
