#pragma once

#include "ui/kit/KeyedRows.h"
#include "ui/today/TodayTableModel.h"

namespace hourbloom::ui {

// A day's table over one kind of record (todos or schedules): the records of
// the day in the table's order, and what every row of either kind answers.
template <typename Record> class TodayRecordModel : public TodayTableModel
{
public:
    using TodayTableModel::TodayTableModel;

    const Record& recordAt(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    int rowOf(qint64 id) const override { return m_rows.rowOf(id); }
    qint64 rowId(int row) const override { return m_rows.at(row).id.valueOr(0); }
    std::optional<qint64> activityIdAt(int row) const override
    {
        return m_rows.at(row).activityId.optional();
    }
    std::optional<qint64> taskIdAt(int row) const override
    {
        return m_rows.at(row).taskId.optional();
    }
    ActivityStatus statusAt(int row) const override
    {
        return m_rows.at(row).status.valueOr(ActivityStatus::Idle);
    }
    QString titleAt(int row) const override
    {
        return m_rows.at(row).activityTitle.valueOr(QStringLiteral("-"));
    }

    void reload() override
    {
        beginResetModel();
        const QList<Record> day = dayRows();
        m_rows.reset(idsOf(day), day);
        endResetModel();
    }
    void apply(const ListsDelta& delta) override
    {
        if (delta.reloaded) {
            reload();
            return;
        }
        const RecordChanges& changes = changesOf(delta);
        if (changes.isEmpty()) {
            return;
        }
        QSet<qint64> changed = changes.updated;
        if (changes.withoutId) {
            changed.insert(0); // a row without an id is looked at each time
        }
        const QList<Record> day = dayRows();
        m_rows.update(*this, idsOf(day), day, changed, Record{});
    }

protected:
    // The day's records, in the table's order.
    virtual QList<Record> dayRows() const = 0;
    // The changes of the table's list.
    virtual const RecordChanges& changesOf(const ListsDelta& delta) const = 0;

private:
    template <typename> friend class KeyedRows;

    static QList<qint64> idsOf(const QList<Record>& records)
    {
        QList<qint64> ids;
        ids.reserve(records.size());
        for (const Record& record : records) {
            ids.append(record.id.valueOr(0));
        }
        return ids;
    }

    KeyedRows<Record> m_rows;
};

} // namespace hourbloom::ui
