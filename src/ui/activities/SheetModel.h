#pragma once

#include "core/activities/KanbanColumn.h"
#include "core/activities/SheetRows.h"
#include "core/activities/Tag.h"

#include <QAbstractListModel>

namespace hourbloom {
class Clock;
class HomeController;
class TagStore;
} // namespace hourbloom

namespace hourbloom::ui {

// One column of the sheet over the controller's activity list: the rows its
// filter or search lists, in rank order. A refresh that keeps the same rows
// repaints only those that changed, so typing does not rebuild the column.
class SheetModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    SheetModel(const HomeController& home, const TagStore& tags, const Clock& clock,
               QObject* parent = nullptr);

    void setColumn(const KanbanColumn& column);
    const KanbanColumn& column() const { return m_column; }
    void setRanks(const sheetrows::Ranks& ranks);
    // The column's tag chips, switched with Alt+click on a tag icon.
    void setShowTags(bool show);
    bool showTags() const { return m_showTags; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Activity& activityAt(int row) const;
    int depthAt(int row) const;
    int rowOf(qint64 activityId) const; // -1 when not shown
    // The tags shown under the row: none while the column hides them.
    QList<Tag> chipTags(int row) const;
    const QList<sheetrows::Row>& rows() const { return m_rows; }

    // Reads the list again, after any change of it.
    void refresh();
    // The same after an edit of one activity that changed nothing else.
    void refreshEdited(qint64 activityId);

private:
    void rebuild();

    const HomeController& m_home;
    const TagStore& m_tags;
    const Clock& m_clock;
    KanbanColumn m_column;
    sheetrows::Ranks m_ranks;
    bool m_showTags = true;
    QList<sheetrows::Row> m_rows;
    QList<qint64> m_ids;
    QList<size_t> m_fingerprints;
    QList<qsizetype> m_tagCounts; // a row's height follows its chips
};

} // namespace hourbloom::ui
