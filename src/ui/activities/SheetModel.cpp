#include "ui/activities/SheetModel.h"

#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/shell/HomeController.h"

#include <QDateTime>

namespace hourbloom::ui {

SheetModel::SheetModel(const HomeController& home, const TagStore& tags, const Clock& clock,
                       QObject* parent)
    : QAbstractListModel(parent), m_home(home), m_tags(tags), m_clock(clock)
{
    refresh();
}

void SheetModel::setColumn(const KanbanColumn& column)
{
    if (column == m_column) {
        return;
    }
    m_column = column;
    rebuild();
}

void SheetModel::setRanks(const sheetrows::Ranks& ranks)
{
    if (ranks == m_ranks) {
        return;
    }
    m_ranks = ranks;
    refresh();
}

void SheetModel::setShowTags(bool show)
{
    if (show == m_showTags) {
        return;
    }
    m_showTags = show;
    // Row heights change: the view lays out again.
    beginResetModel();
    endResetModel();
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return activityAt(index.row()).title.valueOr(QString());
    case Qt::AccessibleTextRole: {
        const QString title = activityAt(index.row()).title.valueOr(QString());
        QString spoken = title.isEmpty() ? tr("无标题") : title;
        // The chips are only painted: their names are said with the row.
        QStringList names;
        for (const Tag& tag : chipTags(index.row())) {
            names.append(tag.name);
        }
        if (!names.isEmpty()) {
            spoken += tr("，标签：%1").arg(names.join(tr("、")));
        }
        return spoken;
    }
    default:
        return {};
    }
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
}

const Activity& SheetModel::activityAt(int row) const
{
    static const Activity none;
    const ActivitySheet& all = m_home.activities();
    if (row < 0 || row >= m_rows.size() || m_rows[row].index >= all.size()) {
        return none;
    }
    return all[m_rows[row].index];
}

int SheetModel::depthAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].depth : 0;
}

int SheetModel::rowOf(qint64 activityId) const
{
    return int(m_ids.indexOf(activityId));
}

QList<Tag> SheetModel::chipTags(int row) const
{
    const Activity& a = activityAt(row);
    if (!m_showTags || !a.tagIds.has()) {
        return {};
    }
    return m_tags.getTagsByIds(*a.tagIds);
}

void SheetModel::refreshEdited(qint64 activityId)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const int row = rowOf(activityId);
    const ActivitySheet& all = m_home.activities();
    if (row < 0) {
        // Listed now? Then the rows change; else nothing shown did.
        for (const Activity& a : all) {
            if (a.id.optional() == activityId) {
                if (sheetrows::lists(a, m_column, today)) {
                    refresh();
                }
                return;
            }
        }
        return;
    }
    const qsizetype at = m_rows[row].index;
    if (at >= all.size() || all[at].id.optional() != activityId ||
        !sheetrows::lists(all[at], m_column, today)) {
        refresh();
        return;
    }
    const size_t fingerprint = all[at].fingerprint();
    if (fingerprint == m_fingerprints[row]) {
        return;
    }
    m_fingerprints[row] = fingerprint;
    const qsizetype tags = all[at].tagIds.valueOr({}).size();
    if (tags != m_tagCounts[row]) {
        m_tagCounts[row] = tags;
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
        return;
    }
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

void SheetModel::refresh()
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const QList<sheetrows::Row> rows =
        sheetrows::columnRows(m_home.activities(), m_column, m_ranks, today);
    const ActivitySheet& all = m_home.activities();
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const sheetrows::Row& row : rows) {
        ids.append(all[row.index].id.valueOr(0));
    }
    if (ids != m_ids) {
        beginResetModel();
        m_rows = rows;
        m_ids = ids;
        m_fingerprints.clear();
        m_tagCounts.clear();
        for (const sheetrows::Row& row : rows) {
            m_fingerprints.append(all[row.index].fingerprint());
            m_tagCounts.append(all[row.index].tagIds.valueOr({}).size());
        }
        endResetModel();
        return;
    }
    m_rows = rows;
    bool heights = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Activity& a = all[rows[i].index];
        const size_t fingerprint = a.fingerprint();
        if (fingerprint != m_fingerprints[i]) {
            m_fingerprints[i] = fingerprint;
            const qsizetype tags = a.tagIds.valueOr({}).size();
            heights = heights || tags != m_tagCounts[i];
            m_tagCounts[i] = tags;
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed);
        }
    }
    if (heights) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    }
}

void SheetModel::rebuild()
{
    m_ids.clear();
    refresh();
}

} // namespace hourbloom::ui
