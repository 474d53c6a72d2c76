#pragma once

#include "core/records/Schedule.h"
#include "ui/today/TodayRecordModel.h"

namespace hourbloom::ui {

// The schedules starting on the day on show, by start.
class ScheduleTableModel final : public TodayRecordModel<Schedule>
{
    Q_OBJECT

public:
    using TodayRecordModel::TodayRecordModel;

    bool isIdlePeriod(int row) const { return recordAt(row).isUntaetigkeit.valueOr(false); }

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
};

} // namespace hourbloom::ui
