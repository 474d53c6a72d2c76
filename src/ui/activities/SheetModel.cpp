/*
 * Keeps a flat list of row records, each pointing by index into the shared activity list, and
 * brings it in line whenever that list, the column or the ranks change. A list change enters
 * through apply, which picks the cheapest sufficient answer: a full reset after a reload, a
 * repaint of single rows, or a comparison of old and new rows in follow. Activities are not
 * copied, so the stored indexes must be renewed when the list changes shape. The records also hold
 * parent, depth and tag count, the values by which an edit's effect on the layout is noticed.
 */
#include "ui/activities/SheetModel.h"

#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/shell/HomeLists.h"

#include <QDateTime>

namespace hourbloom::ui {

SheetModel::SheetModel(const HomeLists& lists, const TagStore& tags, const Clock& clock,
                       QObject* parent)
    : QAbstractListModel(parent), m_lists(lists), m_tags(tags), m_clock(clock)
{
    // No reset signals are needed here, as no view can be attached during construction.
    Listed now = listed();
    m_rows.reset(std::move(now.ids), std::move(now.rows));
    connect(&lists, &HomeLists::changed, this, &SheetModel::apply);
}

void SheetModel::setColumn(const KanbanColumn& column)
{
    if (column == m_column) {
        return;
    }
    m_column = column;
    beginResetModel();
    Listed now = listed();
    m_rows.reset(std::move(now.ids), std::move(now.rows));
    endResetModel();
}

void SheetModel::setRanks(const sheetrows::Ranks& ranks)
{
    if (ranks == m_ranks) {
        return;
    }
    m_ranks = ranks;
    // No activity's content changed, hence the empty set; follow finds by itself the rows that
    // moved or changed depth.
    follow({});
}

void SheetModel::setShowTags(bool show)
{
    if (show == m_showTags) {
        return;
    }
    m_showTags = show;
    // Row heights change: the view lays out again.
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    // The model is flat: the tree shows only as depthAt, so a valid parent has no children.
    return parent.isValid() ? 0 : m_rows.size();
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

// Gives a shared empty activity for a row or a stored index out of range, so callers need no check
// of their own. Otherwise the reference leads into the home page's list and must not be kept
// across a change of it.
const Activity& SheetModel::activityAt(int row) const
{
    static const Activity none;
    const ActivitySheet& all = m_lists.activities();
    if (row < 0 || row >= m_rows.size()) {
        return none;
    }
    const qsizetype at = m_rows.at(row).row.index;
    return at >= 0 && at < all.size() ? all[at] : none;
}

int SheetModel::depthAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).row.depth : 0;
}

int SheetModel::rowOf(qint64 activityId) const
{
    return m_rows.rowOf(activityId);
}

QList<Tag> SheetModel::chipTags(int row) const
{
    const Activity& a = activityAt(row);
    if (!m_showTags || !a.tagIds.has()) {
        return {};
    }
    return m_tags.getTagsByIds(*a.tagIds);
}

QList<sheetrows::Row> SheetModel::rows() const
{
    QList<sheetrows::Row> rows;
    rows.reserve(m_rows.size());
    for (const Shown& shown : m_rows.rows()) {
        rows.append(shown.row);
    }
    return rows;
}

// Computes the rows afresh without touching m_rows. The two lists run in parallel: ids[i] is the
// key of rows[i]. Today's date is read from the clock on each call, so a listing made after
// midnight uses the new day.
SheetModel::Listed SheetModel::listed() const
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const ActivitySheet& all = m_lists.activities();
    const QList<sheetrows::Row> rows = sheetrows::columnRows(all, m_column, m_ranks, today);
    Listed result;
    result.ids.reserve(rows.size());
    result.rows.reserve(rows.size());
    for (const sheetrows::Row& row : rows) {
        const Activity& a = all[row.index];
        result.ids.append(a.id.valueOr(0));
        result.rows.append({row, a.parentId.optional(), a.tagIds.valueOr({}).size()});
    }
    return result;
}

void SheetModel::apply(const ListsDelta& delta)
{
    if (delta.reloaded) {
        beginResetModel();
        Listed now = listed();
        m_rows.reset(std::move(now.ids), std::move(now.rows));
        endResetModel();
        return;
    }
    const RecordChanges& changes = delta.activities;
    if (changes.isEmpty()) {
        return;
    }
    // Added, removed or moved records make the stored indexes stale, so repaintInPlace may run
    // only when reshapes() is false.
    if (changes.reshapes() || !repaintInPlace(changes.updated)) {
        follow(changes.updated);
    }
}

// Works in two passes. The first only checks, and a false return leaves m_rows as it was, so that
// follow can still compare against the old state. The second stores the new tag counts and
// announces the rows.
bool SheetModel::repaintInPlace(const QSet<qint64>& updated)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
    const ActivitySheet& all = m_lists.activities();
    QList<int> repainted;
    for (const qint64 id : updated) {
        const int row = m_rows.rowOf(id);
        if (row < 0) {
            // Listed now? Then the rows change; else nothing shown did.
            for (const Activity& a : all) {
                if (a.id.optional() == id) {
                    if (sheetrows::lists(a, m_column, today)) {
                        return false;
                    }
                    break;
                }
            }
            continue;
        }
        // Nothing came or went, so each row's place in the list holds.
        const qsizetype at = m_rows.at(row).row.index;
        // The bounds test must come first, as the later tests read all[at]. A changed parent also
        // ends the shortcut, because it can alter the depth and place of the row and of those
        // below it.
        if (at >= all.size() || all[at].id.optional() != id ||
            !sheetrows::lists(all[at], m_column, today) ||
            all[at].parentId.optional() != m_rows.at(row).parentId) {
            return false;
        }
        repainted.append(row);
    }
    bool heights = false;
    for (const int row : std::as_const(repainted)) {
        Shown shown = m_rows.at(row);
        const qsizetype tags = all[shown.row.index].tagIds.valueOr({}).size();
        // A going from two tags to three may add a line of chips, and dataChanged alone does not
        // make a view measure its rows again; the layout signals below do.
        heights = heights || tags != shown.tags;
        shown.tags = tags;
        m_rows.replace(row, shown);
        Q_EMIT dataChanged(index(row), index(row));
    }
    if (heights) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    }
    return true;
}

void SheetModel::follow(const QSet<qint64>& updated)
{
    Listed now = listed();
    // A row whose depth or chips changed looks different though its own
    // activity may not have changed (a parent moved).
    QHash<qint64, Shown> before;
    // Keyed by id because positions differ between the old and new listing. The copy has to be
    // taken before m_rows.update replaces the old records.
    before.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        before.insert(m_rows.idAt(row), m_rows.at(row));
    }
    QSet<qint64> changed = updated;
    bool heights = false;
    for (qsizetype i = 0; i < now.ids.size(); ++i) {
        const auto was = before.constFind(now.ids[i]);
        // A row that was not shown before has no old state to compare; update brings it in as a
        // new one.
        if (was == before.constEnd()) {
            continue;
        }
        if (was->row.depth != now.rows[i].row.depth) {
            changed.insert(now.ids[i]);
        }
        heights = heights || was->tags != now.rows[i].tags;
    }
    // The last argument is a filler record: its index of -1 makes activityAt answer with the empty
    // activity should such a row be read.
    m_rows.update(*this, std::move(now.ids), std::move(now.rows), changed, Shown{{-1, 0}, {}, 0});
    if (heights) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
    }
}

} // namespace hourbloom::ui
