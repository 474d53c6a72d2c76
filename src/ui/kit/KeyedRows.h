#pragma once

#include "core/common/RowDiff.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QSet>

namespace hourbloom::ui {

// A model's rows, each known by a record id, with what the model keeps for
// each. `update` brings them to a new sequence in row operations (removals,
// moves, insertions, a wholesale re-sort as one layout change), so a view
// keeps its current row, its open editors and its scroll place. The model
// befriends it: the steps are announced through its protected functions.
template <typename Row> class KeyedRows final
{
public:
    int size() const { return int(m_ids.size()); }
    qint64 idAt(int row) const { return m_ids[row]; }
    const Row& at(int row) const { return m_rows[row]; }
    int rowOf(qint64 id) const { return int(m_ids.indexOf(id)); }
    const QList<qint64>& ids() const { return m_ids; }
    const QList<Row>& rows() const { return m_rows; }
    // A row's content changed in place; the model says so.
    void replace(int row, Row content) { m_rows[row] = std::move(content); }

    // Between the model's beginResetModel and endResetModel, or before any view.
    void reset(QList<qint64> ids, QList<Row> rows)
    {
        m_ids = std::move(ids);
        m_rows = std::move(rows);
    }

    // The rows become `ids` with `rows`; `changed`: ids whose content changed
    // where they stay. While the steps run, a row that stays already shows its
    // new content and one that goes shows `gone`. Ids that repeat cannot be
    // followed: the model is reset.
    template <typename Model>
    void update(Model& model, QList<qint64> ids, QList<Row> rows, const QSet<qint64>& changed,
                const Row& gone)
    {
        const std::optional<QList<rowdiff::Step>> steps = rowdiff::steps(m_ids, ids);
        if (!steps) {
            model.beginResetModel();
            reset(std::move(ids), std::move(rows));
            model.endResetModel();
            return;
        }
        QHash<qint64, int> next;
        next.reserve(ids.size());
        for (int row = 0; row < ids.size(); ++row) {
            next.insert(ids[row], row);
        }
        QSet<qint64> stayed;
        for (int row = 0; row < m_ids.size(); ++row) {
            const auto at = next.constFind(m_ids[row]);
            m_rows[row] = at == next.constEnd() ? gone : rows[*at];
            if (at != next.constEnd()) {
                stayed.insert(m_ids[row]);
            }
        }
        for (const rowdiff::Step& step : *steps) {
            const int count = step.last - step.first + 1;
            switch (step.kind) {
            case rowdiff::Step::Kind::Remove:
                model.beginRemoveRows({}, step.first, step.last);
                m_ids.remove(step.first, count);
                m_rows.remove(step.first, count);
                model.endRemoveRows();
                break;
            case rowdiff::Step::Kind::Move:
                // Qt counts the destination before the row leaves.
                model.beginMoveRows({}, step.first, step.first, {},
                                    step.to > step.first ? step.to + 1 : step.to);
                m_ids.move(step.first, step.to);
                m_rows.move(step.first, step.to);
                model.endMoveRows();
                break;
            case rowdiff::Step::Kind::Reorder:
                reorder(model, ids, rows, next);
                break;
            case rowdiff::Step::Kind::Insert:
                model.beginInsertRows({}, step.first, step.last);
                for (int row = step.first; row <= step.last; ++row) {
                    m_ids.insert(row, ids[row]);
                    m_rows.insert(row, rows[row]);
                }
                model.endInsertRows();
                break;
            }
        }
        m_rows = std::move(rows);
        const int lastColumn = static_cast<const QAbstractItemModel&>(model).columnCount() - 1;
        for (const qint64 id : changed) {
            const int row = next.value(id, -1);
            if (row >= 0 && stayed.contains(id)) {
                Q_EMIT model.dataChanged(model.index(row, 0), model.index(row, lastColumn));
            }
        }
    }

private:
    // The rows kept take their new order at once, their persistent indexes with them.
    template <typename Model>
    void reorder(Model& model, const QList<qint64>& ids, const QList<Row>& rows,
                 const QHash<qint64, int>& next)
    {
        Q_EMIT model.layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QSet<qint64> kept(m_ids.cbegin(), m_ids.cend());
        QList<qint64> order;
        QList<Row> content;
        order.reserve(m_ids.size());
        content.reserve(m_ids.size());
        QHash<qint64, int> place;
        for (const qint64 id : ids) {
            if (kept.contains(id)) {
                place.insert(id, int(order.size()));
                order.append(id);
                content.append(rows[next.value(id)]);
            }
        }
        const QModelIndexList before = model.persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before) {
            after.append(index.isValid()
                             ? model.index(place.value(m_ids[index.row()]), index.column())
                             : index);
        }
        m_ids = std::move(order);
        m_rows = std::move(content);
        model.changePersistentIndexList(before, after);
        Q_EMIT model.layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    QList<qint64> m_ids;
    QList<Row> m_rows;
};

} // namespace hourbloom::ui
