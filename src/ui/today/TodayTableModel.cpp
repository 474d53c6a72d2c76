#include "ui/today/TodayTableModel.h"

namespace hourbloom::ui {

TodayTableModel::TodayTableModel(HomeController& home, QObject* parent)
    : QAbstractTableModel(parent), m_home(home)
{
}

int TodayTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int TodayTableModel::columnCount(const QModelIndex& parent) const
{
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
        return section == SixthColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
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
        return isEditableText(index.column()) ? tr("双击编辑") : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags TodayTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditableText(index.column()) || index.column() == FourthColumn) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QString TodayTableModel::spokenText(int row, int column) const
{
    switch (column) {
    case DoneColumn:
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
    default: {
        const QString shown = displayText(row, column);
        return shown.isEmpty() ? tr("空") : shown;
    }
    }
}

int TodayTableModel::rowOf(qint64 id) const
{
    return int(m_ids.indexOf(id));
}

void TodayTableModel::refresh()
{
    load();
    QList<qint64> ids;
    const int rows = int(fingerprints().size());
    ids.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        ids.append(rowId(row));
    }
    QList<size_t> next = fingerprints();
    if (ids != m_ids) {
        beginResetModel();
        m_ids = std::move(ids);
        m_fingerprints = std::move(next);
        endResetModel();
        return;
    }
    for (int row = 0; row < rows; ++row) {
        if (next[row] != m_fingerprints[row]) {
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
    }
    m_fingerprints = std::move(next);
}

} // namespace hourbloom::ui
