#include "ui/today/TodoTableModel.h"

#include "core/common/DateHelpers.h"
#include "core/shell/HomeLists.h"
#include "core/today/TodayRows.h"

namespace hourbloom::ui {

QStringList TodoTableModel::headers() const
{
    return {QString(), tr("开始"), tr("结束"), tr("优先"), tr("描述"), tr("番茄"), tr("操作")};
}

TodoList TodoTableModel::dayRows() const
{
    const TodoList day = lists().viewedTodos();
    TodoList ordered;
    ordered.reserve(day.size());
    for (const qsizetype at : todayrows::todoOrder(day)) {
        ordered.append(day[at]);
    }
    return ordered;
}

bool TodoTableModel::isEditableText(int column) const
{
    // The priority is left out, so its tooltip makes no offer to edit, yet the base class's
    // flags() still lets it be edited.
    return column == StartColumn || column == EndColumn || column == TitleColumn;
}

QList<todaycells::RowButton> TodoTableModel::rowButtons(int row) const
{
    using todaycells::RowButton;
    const Todo& t = recordAt(row);
    // The order of these tests is the order of the buttons, and of their tips when the cell is
    // spoken.
    QList<RowButton> shown;
    if (todayrows::canTrack(t)) {
        shown.append(RowButton::Track);
    }
    if (todayrows::canRepeat(t)) {
        shown.append(RowButton::Repeat);
    }
    if (todayrows::canCancel(t)) {
        shown.append(RowButton::Cancel);
    }
    if (todayrows::canSuspend(t)) {
        shown.append(RowButton::Suspend);
    }
    return shown;
}

QString TodoTableModel::spokenText(int row, int column) const
{
    const Todo& t = recordAt(row);
    // One number per group, so counts of 2 and 3 are spoken as "2+3", and no groups at all as "0".
    const auto groups = [](const QList<qint64>& counts) {
        QStringList parts;
        for (const qint64 count : counts) {
            parts << QString::number(count);
        }
        return parts.isEmpty() ? QStringLiteral("0") : parts.join(u'+');
    };
    switch (column) {
    case PriorityOrMinutesColumn: {
        const qint64 priority = t.priority.valueOr(0);
        return priority > 0 ? tr("优先级 %1").arg(priority) : tr("无优先级");
    }
    case PomodorosOrPlaceColumn:
        // All three texts go into a single arg() call, which fills the places in one pass; a
        // percent sign and digit inside one text is not taken for a place.
        return tr("%1 估计 %2 个番茄，已完成 %3 个")
            .arg(displayText(row, column), groups(t.estPomo.valueOr({})),
                 groups(t.realPomo.valueOr({})));
    // The done box, the buttons and the plain text cells are spoken as the base class does it.
    default:
        return TodayTableModel::spokenText(row, column);
    }
}

QString TodoTableModel::displayText(int row, int column) const
{
    const Todo& t = recordAt(row);
    switch (column) {
    case StartColumn:
        return dates::formatHourMinute(t.startTime.optional());
    case EndColumn:
        return dates::formatHourMinute(t.doneTime.optional());
    case PriorityOrMinutesColumn: {
        const qint64 priority = t.priority.valueOr(0);
        // 0, a missing priority and a negative one all show as a dash.
        return priority > 0 ? QString::number(priority) : QStringLiteral("—");
    }
    case TitleColumn:
        return titleAt(row);
    case PomodorosOrPlaceColumn:
        return t.pomoType.has() ? recordjson::pomoTypeText(*t.pomoType) : QString();
    default:
        return {};
    }
}

// The text an editor opens with, in a form that setData() can read back.
QString TodoTableModel::editText(int row, int column) const
{
    const Todo& t = recordAt(row);
    switch (column) {
    case StartColumn:
        // A start is offered from when the task record was made, if there is one.
        return t.taskId.has() ? dates::formatHourMinute(*t.taskId) : QString();
    case EndColumn:
        return t.doneTime.has() ? dates::formatHourMinute(*t.doneTime) : QString();
    case PriorityOrMinutesColumn:
        // A missing priority is offered as "0", not as the dash shown in the cell, which would not
        // parse as a number.
        return QString::number(t.priority.valueOr(0));
    case TitleColumn:
        return t.activityTitle.valueOr(QString());
    default:
        return {};
    }
}

// Returns true only when the edit was accepted. No dataChanged is emitted here, so a caller cannot
// count on one from a true result.
bool TodoTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) {
        return false;
    }
    const qint64 id = rowId(index.row());
    const QString text = value.toString();
    HomeLists& home = lists();
    switch (index.column()) {
    case TitleColumn:
        // A title of nothing but spaces is refused, and spaces around a title are cut before it is
        // passed on.
        if (text.trimmed().isEmpty()) {
            return false;
        }
        home.act(&ActivityOperations::editTodoTitle, id, text.trimmed());
        return true;
    case StartColumn:
        if (!todayrows::isValidClockText(text)) {
            return false;
        }
        home.act(&ActivityOperations::editTodoStart, id, text);
        return true;
    case EndColumn:
        // An empty end skips the clock check and is passed on as it is; the start has no such
        // exception.
        if (!text.isEmpty() && !todayrows::isValidClockText(text)) {
            return false;
        }
        home.act(&ActivityOperations::editTodoDone, id, text);
        return true;
    case PriorityOrMinutesColumn: {
        bool ok = false;
        // Text that is not wholly a number, such as "3a" or an empty string, is refused. A
        // negative number does parse, and is left to updateTodoPriority() to judge.
        const qint64 priority = text.toLongLong(&ok);
        if (!ok) {
            return false;
        }
        // Only this edit has an outcome to look at. A taken priority is refused with a message, an
        // unchanged one is refused silently, and only an update counts as success.
        switch (home.act(&ActivityOperations::updateTodoPriority, id, priority)) {
        case ActivityOperations::PriorityOutcome::Reserved:
            Q_EMIT message(tr("该优先级已被占用"));
            return false;
        case ActivityOperations::PriorityOutcome::Unchanged:
            return false;
        case ActivityOperations::PriorityOutcome::Updated:
            Q_EMIT message(tr("优先级已更新"));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace hourbloom::ui
