#pragma once

#include "core/activities/KanbanColumn.h"
#include "core/activities/SheetRows.h"
#include "core/activities/Tag.h"
#include "core/records/ListsDelta.h"
#include "ui/kit/KeyedRows.h"

#include <QAbstractListModel>

namespace hourbloom {
class Clock;
class HomeLists;
class TagStore;
} // namespace hourbloom

namespace hourbloom::ui {

// One column of the sheet over the home page's activity list: the rows its
// filter or search lists, in rank order. It follows the list's changes row by
// row: an edit that leaves the rows where they are repaints only those rows,
// so typing does not rebuild the column.
class SheetModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    SheetModel(const HomeLists& lists, const TagStore& tags, const Clock& clock,
               QObject* parent = nullptr);

    // Another filter or search: another set of rows.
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
    // The column's rows, for a drag.
    QList<sheetrows::Row> rows() const;

    // The activity list changed as `delta` says.
    void apply(const ListsDelta& delta);

private:
    template <typename> friend class KeyedRows;

    // What a row keeps of its activity to see what an edit changes.
    struct Shown
    {
        sheetrows::Row row;
        std::optional<qint64> parentId;
        qsizetype tags = 0; // a row's height follows its chips
    };
    struct Listed
    {
        QList<qint64> ids;
        QList<Shown> rows;
    };
    Listed listed() const;
    // True when the edits of `updated` leave every row where it is; then
    // only those rows are repainted.
    bool repaintInPlace(const QSet<qint64>& updated);
    // Rows to what the list and the column give now; `updated`: activities
    // whose content changed.
    void follow(const QSet<qint64>& updated);

    const HomeLists& m_lists;
    const TagStore& m_tags;
    const Clock& m_clock;
    KanbanColumn m_column;
    sheetrows::Ranks m_ranks;
    bool m_showTags = true;
    KeyedRows<Shown> m_rows;
};

} // namespace hourbloom::ui
