#pragma once

#include "ui/kit/AccessibleItems.h"
#include "ui/today/RowTextCache.h"
#include "ui/today/TodayCells.h"

#include <QStyledItemDelegate>

namespace hourbloom::ui {

class TodayTable;
class TodayTableModel;

// Paints the cells of a day's table and turns clicks on their parts (done
// box, row buttons) into actions; the two tables add their own columns.
class TodayDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TodayDelegate(TodayTableModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    virtual void toggleDone(int row) = 0;
    // What a screen reader, or a key on the row, can do to a cell besides
    // opening its editor; running one is false when the cell does not offer it.
    virtual QList<ItemAction> cellActions(int row, int column) const;
    virtual bool runCellAction(int row, int column, const QString& name);
    // The wheel over a cell; true when the cell scrolled its content.
    virtual bool wheel(const QRect& cell, int row, int column, int delta);

protected:
    virtual void pressButton(todaycells::RowButton button, int row) = 0;
    // What stands in the done box of a row nobody ticks here.
    virtual void paintReadOnlyMark(QPainter& /*painter*/, const QRect& /*cell*/, int /*row*/) const
    {
    }
    virtual void paintPriorityOrMinutes(QPainter& painter, const QRect& cell, int row) const;
    virtual void paintPomodorosOrPlace(QPainter& painter, const QRect& cell, int row,
                                       const QPoint& pointer) const;
    virtual void paintTitleBackground(QPainter& painter, const QStyleOptionViewItem& option,
                                      int row) const;
    // A click (on release) in the pomodoro column (a schedule's place does
    // nothing); true when it did something.
    virtual bool clickPomodoros(const QRect& cell, int row, const QPoint& at);
    virtual QString pomodorosTip(const QRect& cell, int row, const QPoint& at) const;
    virtual int titlePadding() const { return 4; }
    virtual QString titleEditorPadding() const { return QStringLiteral("2px 4px"); }

    TodayTableModel& model() const { return m_model; }
    static QPoint pointerIn(const QStyleOptionViewItem& option);
    RowTextCache& texts() const { return m_texts; }

private:
    TodayTableModel& m_model;
    mutable RowTextCache m_texts;
};

} // namespace hourbloom::ui
