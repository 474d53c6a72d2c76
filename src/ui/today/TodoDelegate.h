#pragma once

#include "ui/today/TodayDelegate.h"

#include <QHash>

namespace hourbloom {
struct Todo;
}

namespace hourbloom::ui {

class TodoTableModel;

// The todo table's cells: the priority badge, the pomodoro boxes with the
// estimate buttons, and what a click on them does.
class TodoDelegate final : public TodayDelegate
{
    Q_OBJECT

public:
    explicit TodoDelegate(TodoTableModel& model, QWidget* dialogParent);

    void toggleDone(int row) override;
    QList<ItemAction> cellActions(int row, int column) const override;
    bool runCellAction(int row, int column, const QString& name) override;
    bool wheel(const QRect& cell, int row, int column, int delta) override;

    // Where the parts of a pomodoro cell lie.
    struct PomodoroCell
    {
        struct Box
        {
            qsizetype group;
            qint64 box; // from 1
            QRect rect;
        };
        QRect type;
        QRect area; // where boxes show; they scroll inside it
        QList<Box> boxes;
        QList<QRect> separators;
        std::optional<QRect> remove;
        std::optional<QRect> add;
        int contentWidth = 0;
    };
    PomodoroCell layOutPomodoros(const Todo& todo, const QRect& cell) const;

protected:
    void pressButton(todaycells::RowButton button, int row) override;
    void paintFourth(QPainter& painter, const QRect& cell, int row) const override;
    void paintSixth(QPainter& painter, const QRect& cell, int row,
                    const QPoint& pointer) const override;
    bool clickSixth(const QRect& cell, int row, const QPoint& at) override;
    QString sixthTip(const QRect& cell, int row, const QPoint& at) const override;

private:
    void addEstimate(int row);

    TodoTableModel& m_todos;
    QWidget* m_dialogParent;
    QHash<qint64, int> m_scroll; // todo id → how far its boxes are scrolled
};

} // namespace hourbloom::ui
