#pragma once

#include "ui/today/TodayTableModel.h"

namespace hourbloom::ui {

// A day's table over one kind of record (todos or schedules): the records of
// the day in the table's order, and what every row of either kind answers.
template <typename Record> class TodayRecordModel : public TodayTableModel
{
public:
    using TodayTableModel::TodayTableModel;

    const Record& recordAt(int row) const { return m_rows[row]; }

    qint64 rowId(int row) const override { return m_rows[row].id.valueOr(0); }
    std::optional<qint64> activityIdAt(int row) const override
    {
        return m_rows[row].activityId.optional();
    }
    std::optional<qint64> taskIdAt(int row) const override { return m_rows[row].taskId.optional(); }
    ActivityStatus statusAt(int row) const override
    {
        return m_rows[row].status.valueOr(ActivityStatus::Idle);
    }
    QString titleAt(int row) const override
    {
        return m_rows[row].activityTitle.valueOr(QStringLiteral("-"));
    }

protected:
    // The day's records, shown in `order` (indexes into `day`).
    void setRows(const QList<Record>& day, const QList<qsizetype>& order)
    {
        m_rows.clear();
        m_rows.reserve(day.size());
        for (qsizetype at : order) {
            m_rows.append(day[at]);
        }
    }
    QList<size_t> fingerprints() const override
    {
        QList<size_t> result;
        result.reserve(m_rows.size());
        for (const Record& record : m_rows) {
            result.append(record.fingerprint());
        }
        return result;
    }

private:
    QList<Record> m_rows;
};

} // namespace hourbloom::ui
