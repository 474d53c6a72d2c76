/*
 * Answers Qt's questions about a day's table by turning each role and column into a call on the
 * subclass, which holds the records and their texts. Changes come in by two signals: a change of
 * the lists goes to apply() row by row, a new app date to reload() for a whole new set. A
 * non-empty readOnlyReason() steers the tooltip, the flags and the spoken done cell alike, so the
 * three agree about a row.
 */
#include "ui/today/TodayTableModel.h"

#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"

namespace hourbloom::ui {

// Rows are not loaded here: reload() is pure virtual and the subclass does not exist yet. Whoever
// makes the model calls reload() once afterwards.
TodayTableModel::TodayTableModel(HomeLists& lists, const AppDateService& dates, QObject* parent)
    : QAbstractTableModel(parent), m_lists(lists), m_dates(dates)
{
    connect(&lists, &HomeLists::changed, this, [this](const ListsDelta& delta) { apply(delta); });
    connect(&dates, &AppDateService::appDateChanged, this, [this] { reload(); });
}

int TodayTableModel::columnCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TodayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return headers().value(section);
    }
    if (role == Qt::TextAlignmentRole) {
        return section == PomodorosOrPlaceColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignCenter);
    }
    return {};
}

QVariant TodayTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::AccessibleTextRole:
        return spokenText(index.row(), index.column());
    case Qt::EditRole:
        return editText(index.row(), index.column());
    case Qt::ToolTipRole:
        // The reason a row is locked wins over the edit hint, which would promise an editor that
        // flags() refuses.
        if (const QString reason = readOnlyReason(index.row()); !reason.isEmpty()) {
            return reason;
        }
        return isEditableText(index.column()) ? tr("双击编辑") : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TodayTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A locked row stays enabled and selectable, so a click can still show its record; only
    // editing is withheld.
    if (!readOnlyReason(index.row()).isEmpty()) {
        return flags;
    }
    // The fourth column is editable too, though isEditableText() may leave it out and so give it
    // no double-click hint.
    if (isEditableText(index.column()) || index.column() == PriorityOrMinutesColumn) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QString TodayTableModel::spokenText(int row, int column) const
{
    switch (column) {
    case DoneColumn:
        if (const QString reason = readOnlyReason(row); !reason.isEmpty()) {
            return reason;
        }
        switch (statusAt(row)) {
        case ActivityStatus::Done:
            return tr("已完成");
        case ActivityStatus::Cancelled:
            return tr("已取消");
        default:
            return tr("未完成");
        }
    case ActionsColumn: {
        QStringList tips;
        for (const todaycells::RowButton button : rowButtons(row)) {
            tips << todaycells::rowButtonTip(button);
        }
        return tips.isEmpty() ? tr("无操作") : tips.join(tr("，"));
    }
    // An empty cell is spoken as "空" so that a screen reader does not fall silent on it.
    default: {
        const QString shown = displayText(row, column);
        return shown.isEmpty() ? tr("空") : shown;
    }
    }
}

} // namespace hourbloom::ui
