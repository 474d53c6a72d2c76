#pragma once

#include "core/records/Schedule.h"
#include "ui/today/TodayRecordModel.h"

#include <QColor>
#include <QHash>

namespace hourbloom::ui {

// The schedules starting on the day on show, and the subscribed calendars'
// meetings of that day, read-only, by start.
class ScheduleTableModel final : public TodayRecordModel<Schedule>
{
    Q_OBJECT

public:
    ScheduleTableModel(HomeLists& lists, const AppDateService& dates, QObject* parent = nullptr);

    bool isIdlePeriod(int row) const { return recordAt(row).isUntaetigkeit.valueOr(false); }
    // A meeting of a subscribed calendar: its calendar's colour, else invalid.
    QColor calendarColorAt(int row) const;
    // The meeting a calendar row shows: its event's uid and instance start.
    std::optional<std::pair<QString, qint64>> meetingAt(int row) const;
    QString readOnlyReason(int row) const override;

    bool isEditableText(int column) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QStringList headers() const override;
    QList<todaycells::RowButton> rowButtons(int row) const override;
    QString displayText(int row, int column) const override;
    QString editText(int row, int column) const override;
    QList<Schedule> dayRows() const override;
    const RecordChanges& changesOf(const ListsDelta& delta) const override
    {
        return delta.schedules;
    }

private:
    struct CalendarRow
    {
        QString calendarName;
        QColor color;
        QString uid;
        qint64 instanceMs = 0;
    };
    // By the rows' ids, which are below zero and never stored.
    mutable QHash<qint64, CalendarRow> m_calendarRows;
};

} // namespace hourbloom::ui
