#pragma once

#include "TodayTableModel.h"
#include "store/Todo.h"

namespace hourbloom::ui {

// The todos of the day on show, by priority.
class TodoTableModel final : public TodayTableModel
{
    Q_OBJECT

public:
    using TodayTableModel::TodayTableModel;

    const Todo& todoAt(int row) const { return m_todos[row]; }
    // The day's todos in the stored list's order, as the priority rules count them.
    const TodoList& dayTodos() const { return m_dayTodos; }

    qint64 rowId(int row) const override;
    std::optional<qint64> activityIdAt(int row) const override;
    std::optional<qint64> taskIdAt(int row) const override;
    ActivityStatus statusAt(int row) const override;
    QString titleAt(int row) const override;
    bool isEditableText(int column) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

protected:
    QStringList headers() const override;
    QString displayText(int row, int column) const override;
    QString editText(int row, int column) const override;
    void load() override;
    QList<size_t> fingerprints() const override;

private:
    TodoList m_dayTodos;
    TodoList m_todos;
};

} // namespace hourbloom::ui
