#pragma once

#include "ui/kit/AccessibleItems.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <QTimer>

namespace hourbloom {
class HomeSelection;
}

namespace hourbloom::ui {

class HintBubble;
class TodayDelegate;
class TodayTableModel;

// One of the day's two tables: fixed columns with two that share the rest,
// no scrolling of its own downwards (the panel scrolls), sideways when
// narrow; a click on a row selects it, its task record and its activity;
// usable from the keyboard (arrows, Space ticks, Enter or F2 edits the title,
// "+" and "-" tick and untick a todo's pomodoros) and by a screen reader,
// which finds each cell's actions and the editor while it is open.
class TodayTable final : public QTableView, public AccessibleItems
{
    Q_OBJECT

public:
    // How long the pointer rests on a title before "双击编辑" shows.
    static constexpr int hintDelayMs = 700;

    enum class Kind
    {
        Todos,
        Schedules,
    };

    TodayTable(Kind kind, TodayTableModel& model, HomeSelection& selection,
               QWidget* parent = nullptr);

    QPoint hoverPosition() const { return m_hoverPosition; }
    // The row's background, in the order the layers win.
    QColor rowBackground(int row) const;
    QString emptyText() const override;

    QList<ItemAction> itemActions(const QModelIndex& index) const override;
    bool runItemAction(const QModelIndex& index, const QString& name) override;
    std::optional<bool> itemChecked(const QModelIndex& index) const override;
    void focusItem(const QModelIndex& index) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Space on the current row.
    void toggleDoneRequested(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    bool viewportEvent(QEvent* event) override;

private:
    void selectRowOf(int row);
    void layOutColumns();
    void fitHeight();
    void setHoveredRow(int row);
    void updateHint();
    void showHint();
    TodayDelegate* todayDelegate() const;

    Kind m_kind;
    TodayTableModel& m_model;
    HomeSelection& m_selection;
    HintBubble* m_hint;
    // The hint waits for the pointer to rest, as a tooltip does.
    QTimer m_hintDelay;
    QPersistentModelIndex m_hintCell;
    int m_hoveredRow = -1;
    QPoint m_hoverPosition;
};

} // namespace hourbloom::ui
