#pragma once

#include "core/records/Todo.h"
#include "ui/today/TodayRecordModel.h"

namespace hourbloom::ui {

// The todos of the day on show, by priority.
class TodoTableModel final : public TodayRecordModel<Todo>
{
    Q_OBJECT

public:
    using TodayRecordModel::TodayRecordModel;

    bool isEditableText(int column) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    QStringList headers() const override;
    QList<todaycells::RowButton> rowButtons(int row) const override;
    QString spokenText(int row, int column) const override;
    QString displayText(int row, int column) const override;
    QString editText(int row, int column) const override;
    QList<Todo> dayRows() const override;
    const RecordChanges& changesOf(const ListsDelta& delta) const override { return delta.todos; }
};

} // namespace hourbloom::ui
