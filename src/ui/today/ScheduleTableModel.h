#pragma once

#include "TodayTableModel.h"
#include "store/Schedule.h"

namespace hourbloom::ui {

// The schedules starting on the day on show, by start.
class ScheduleTableModel final : public TodayTableModel
{
    Q_OBJECT

public:
    using TodayTableModel::TodayTableModel;

    const Schedule& scheduleAt(int row) const { return m_schedules[row]; }
    bool isIdlePeriod(int row) const { return m_schedules[row].isUntaetigkeit.valueOr(false); }

    qint64 rowId(int row) const override;
    std::optional<qint64> activityIdAt(int row) const override;
    std::optional<qint64> taskIdAt(int row) const override;
    ActivityStatus statusAt(int row) const override;
    QString titleAt(int row) const override;
    bool isEditableText(int column) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QStringList headers() const override;
    QString displayText(int row, int column) const override;
    QString editText(int row, int column) const override;
    void load() override;
    QList<size_t> fingerprints() const override;

private:
    ScheduleList m_schedules;
};

} // namespace hourbloom::ui
