#pragma once

#include "core/records/ListsDelta.h"
#include "core/records/RecordValues.h"
#include "ui/today/TodayCells.h"

#include <QAbstractTableModel>
#include <optional>

namespace hourbloom {
class AppDateService;
class HomeLists;
} // namespace hourbloom

namespace hourbloom::ui {

// What the day's two tables share: seven columns, one row per record of the
// day on show in the table's order, and the ids a click on a row selects. The
// rows follow the lists' changes row by row; another day on show is another
// set of rows.
class TodayTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        DoneColumn,
        StartColumn,
        EndColumn,
        PriorityOrMinutesColumn, // priority of a todo, minutes of a schedule
        TitleColumn,
        PomodorosOrPlaceColumn, // pomodoros of a todo, location of a schedule
        ActionsColumn,
        ColumnCount,
    };

    TodayTableModel(HomeLists& lists, const AppDateService& dates, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    virtual qint64 rowId(int row) const = 0;
    virtual std::optional<qint64> activityIdAt(int row) const = 0;
    virtual std::optional<qint64> taskIdAt(int row) const = 0;
    virtual ActivityStatus statusAt(int row) const = 0;
    virtual QString titleAt(int row) const = 0;
    // The row of a record id, or -1.
    virtual int rowOf(qint64 id) const = 0;
    // "双击编辑": the cells a double-click opens.
    virtual bool isEditableText(int column) const = 0;
    // The buttons at the end of a row, by the record's state.
    virtual QList<todaycells::RowButton> rowButtons(int row) const = 0;
    // Why a row cannot be changed here (a meeting of a subscribed calendar),
    // said in its tooltip; empty for a row of the lists.
    virtual QString readOnlyReason(int /*row*/) const { return {}; }

    // Reads the day's rows again, as a new set.
    virtual void reload() = 0;
    // The lists changed as `delta` says: rows come, go, move or repaint.
    virtual void apply(const ListsDelta& delta) = 0;

    HomeLists& lists() const { return m_lists; }
    // Shows a short message in the bubble.
    void say(const QString& text) { Q_EMIT message(text); }

Q_SIGNALS:
    // A short message for the bubble ("优先级已更新").
    void message(const QString& text);

protected:
    virtual QStringList headers() const = 0;
    virtual QString displayText(int row, int column) const = 0;
    virtual QString editText(int row, int column) const = 0;
    // What a screen reader says for a cell: the shown text, and words for
    // what is only drawn (the done box, the row's buttons).
    virtual QString spokenText(int row, int column) const;
    const AppDateService& dates() const { return m_dates; }

private:
    HomeLists& m_lists;
    const AppDateService& m_dates;
};

} // namespace hourbloom::ui
