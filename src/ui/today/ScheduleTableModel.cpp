#include "ui/today/ScheduleTableModel.h"

#include "core/common/DateHelpers.h"
#include "core/shell/HomeLists.h"
#include "core/today/TodayRows.h"

namespace hourbloom::ui {

QStringList ScheduleTableModel::headers() const
{
    return {QString(), tr("开始"), tr("结束"), tr("分钟"), tr("描述"), tr("地点"), tr("操作")};
}

ScheduleList ScheduleTableModel::dayRows() const
{
    const ScheduleList day = lists().viewedSchedules();
    ScheduleList ordered;
    ordered.reserve(day.size());
    for (const qsizetype at : todayrows::scheduleOrder(day)) {
        ordered.append(day[at]);
    }
    return ordered;
}

bool ScheduleTableModel::isEditableText(int column) const
{
    return column == EndColumn || column == TitleColumn;
}

Qt::ItemFlags ScheduleTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditableText(index.column())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QList<todaycells::RowButton> ScheduleTableModel::rowButtons(int row) const
{
    using todaycells::RowButton;
    const Schedule& s = recordAt(row);
    QList<RowButton> shown;
    if (todayrows::canTrack(s)) {
        shown.append(RowButton::Track);
    }
    if (todayrows::canRepeat(s)) {
        shown.append(RowButton::Repeat);
    }
    if (todayrows::canCancel(s)) {
        shown.append(RowButton::Cancel);
    }
    return shown;
}

QString ScheduleTableModel::displayText(int row, int column) const
{
    const Schedule& s = recordAt(row);
    const RecordField<DueRange>& range = s.activityDueRange;
    switch (column) {
    case StartColumn:
        return dates::formatHourMinute(range.has() ? range->start : std::nullopt);
    case EndColumn:
        return dates::formatHourMinute(s.doneTime.optional());
    case PriorityOrMinutesColumn:
        return range.has() ? range->duration : QStringLiteral("min");
    case TitleColumn:
        return titleAt(row);
    case PomodorosOrPlaceColumn: {
        const QString location = s.location.valueOr(QString());
        return location.isEmpty() ? QStringLiteral("-") : location;
    }
    default:
        return {};
    }
}

QString ScheduleTableModel::editText(int row, int column) const
{
    const Schedule& s = recordAt(row);
    switch (column) {
    case EndColumn:
        return s.doneTime.has() ? dates::formatHourMinute(*s.doneTime) : QString();
    case TitleColumn:
        return s.activityTitle.valueOr(QString());
    default:
        return {};
    }
}

bool ScheduleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) {
        return false;
    }
    const qint64 id = rowId(index.row());
    const QString text = value.toString();
    switch (index.column()) {
    case TitleColumn:
        if (text.trimmed().isEmpty()) {
            return false;
        }
        lists().act(&ActivityOperations::editScheduleTitle, id, text.trimmed());
        return true;
    case EndColumn:
        if (!text.isEmpty() && !todayrows::isValidClockText(text)) {
            return false;
        }
        lists().act(&ActivityOperations::editScheduleDone, id, text);
        return true;
    default:
        return false;
    }
}

} // namespace hourbloom::ui
