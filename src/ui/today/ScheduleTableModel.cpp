/*
 * Builds the day's table from two sources, stored schedules and subscribed meetings, by giving
 * each meeting the form of a schedule. dayRows merges and orders both, and notes every meeting in
 * m_calendarRows under its made-up id. That hash is then the one test for a calendar row: the
 * flags, buttons, edits and read-only reason all look the row's id up in it. Accepted edits go to
 * the lists as operations on the stored id; the model does not change its own rows in setData.
 */
#include "ui/today/ScheduleTableModel.h"

#include "core/calendar/CalendarStore.h"
#include "core/common/DateHelpers.h"
#include "core/shell/HomeLists.h"
#include "core/today/TodayRows.h"

namespace hourbloom::ui {

namespace {

// A row id for a meeting: below zero, so it is never a stored record's, and
// the same for the same instance while the program runs.
qint64 meetingId(const SubscribedEvent& meeting)
{
    const size_t hash =
        qHash(meeting.event.uid) ^ qHash(meeting.event.instanceMs) ^ qHash(meeting.calendarId);
    // The mask keeps 52 bits, so ids run from -1 down to -2^52: a hash of 0 gives -1, a hash of 5
    // gives -6. Subtracting from -1 rather than 0 keeps a zero hash below zero.
    return -1 - qint64(hash & ((size_t(1) << 52) - 1));
}

} // namespace

ScheduleTableModel::ScheduleTableModel(HomeLists& lists, const AppDateService& dates,
                                       QObject* parent)
    : TodayRecordModel(lists, dates, parent)
{
    // Meetings come from the calendars and not from stored schedules, so a calendar change has to
    // rebuild the rows too.
    connect(&lists, &HomeLists::calendarsChanged, this, &ScheduleTableModel::reload);
}

QColor ScheduleTableModel::calendarColorAt(int row) const
{
    // An id that is not in the hash yields a default CalendarRow, whose colour is invalid; the
    // delegate then falls back to the text colour.
    return m_calendarRows.value(rowId(row)).color;
}

std::optional<std::pair<QString, qint64>> ScheduleTableModel::meetingAt(int row) const
{
    const auto found = m_calendarRows.constFind(rowId(row));
    if (found == m_calendarRows.cend()) {
        return std::nullopt;
    }
    return std::pair(found->uid, found->instanceMs);
}

QString ScheduleTableModel::readOnlyReason(int row) const
{
    const auto found = m_calendarRows.constFind(rowId(row));
    return found == m_calendarRows.cend()
               ? QString()
               : tr("来自日历「%1」，在日历中修改").arg(found->calendarName);
}

QStringList ScheduleTableModel::headers() const
{
    return {QString(), tr("开始"), tr("结束"), tr("分钟"), tr("描述"), tr("地点"), tr("操作")};
}

// Besides returning the rows, this refills m_calendarRows, which is why that member is mutable. It
// is cleared first so that meetings of an earlier day do not linger; rows and hash must be built
// in the same pass, or a meeting would pass for an editable schedule.
ScheduleList ScheduleTableModel::dayRows() const
{
    ScheduleList day = lists().viewedSchedules();
    m_calendarRows.clear();
    for (const SubscribedEvent& meeting : lists().viewedMeetings()) {
        const qint64 id = meetingId(meeting);
        Schedule row;
        row.id.set(id);
        row.activityTitle.set(meeting.event.title);
        // An all-day meeting gets no range, so its minutes cell shows \"min\". Otherwise the
        // length is in whole minutes: 5,430,000 ms gives \"90\", the odd 30 seconds being dropped.
        if (!meeting.event.allDay) {
            row.activityDueRange.set(
                DueRange{meeting.event.startMs,
                         QString::number((meeting.event.endMs - meeting.event.startMs) / 60'000)});
        }
        // Where it takes place, as its calendar says; else which calendar it is.
        row.location.set(meeting.event.location.isEmpty() ? meeting.calendarName
                                                          : meeting.event.location);
        day.append(row);
        m_calendarRows.insert(id, {meeting.calendarName, QColor(meeting.color), meeting.event.uid,
                                   meeting.event.instanceMs});
    }
    ScheduleList ordered;
    ordered.reserve(day.size());
    // The order comes as indices into day: 2, 0, 1 would put day[2] first, then day[0] and day[1].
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
    // Both conditions count: the column must take text and the row must be a stored schedule.
    // setData checks the row again, as it can be called without asking for the flags.
    if (isEditableText(index.column()) && !m_calendarRows.contains(rowId(index.row()))) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QList<todaycells::RowButton> ScheduleTableModel::rowButtons(int row) const
{
    using todaycells::RowButton;
    const Schedule& s = recordAt(row);
    QList<RowButton> shown;
    if (m_calendarRows.contains(rowId(row))) {
        // Changed in its calendar, never here; it may still carry notes.
        shown.append(RowButton::Track);
        return shown;
    }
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
        // The start may be missing twice over, with no range at all or a range without a start;
        // both reach the formatter as nullopt.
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
        // A schedule without a done time opens an empty editor, whatever the cell displays for it.
        return s.doneTime.has() ? dates::formatHourMinute(*s.doneTime) : QString();
    case TitleColumn:
        return s.activityTitle.valueOr(QString());
    default:
        return {};
    }
}

bool ScheduleTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The order matters: the index and the row bound are checked before rowId is asked for the
    // row.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() ||
        m_calendarRows.contains(rowId(index.row()))) {
        return false;
    }
    const qint64 id = rowId(index.row());
    const QString text = value.toString();
    switch (index.column()) {
    case TitleColumn:
        // A blank title is refused and the old one stays; surrounding spaces are cut from an
        // accepted one.
        if (text.trimmed().isEmpty()) {
            return false;
        }
        lists().act(&ActivityOperations::editScheduleTitle, id, text.trimmed());
        return true;
    case EndColumn:
        // Empty text skips the clock check and is passed on as it is, unlike an empty title; other
        // text must be a valid clock time.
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
