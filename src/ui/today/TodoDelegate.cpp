#include "ui/today/TodoDelegate.h"

#include "core/shell/HomeController.h"
#include "core/today/TodayRows.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/today/AddEstimateDialog.h"
#include "ui/today/TodoTableModel.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int boxGap = 3;
constexpr int separatorWidth = 9;
constexpr int typeWidth = 16;
constexpr int estimateButton = 16;

} // namespace

TodoDelegate::TodoDelegate(TodoTableModel& model, QWidget* dialogParent)
    : TodayDelegate(model, dialogParent), m_todos(model), m_dialogParent(dialogParent)
{
}

void TodoDelegate::pressButton(todaycells::RowButton button, int row)
{
    HomeController& home = m_todos.home();
    const qint64 id = m_todos.rowId(row);
    switch (button) {
    case todaycells::RowButton::Track:
        // A conversion that yields no task leaves the selection alone and says nothing.
        if (const auto task = home.convertTodoToTask(id)) {
            // The row's clicks now show the new record.
            home.selection().selectTask(task->id.optional());
            m_todos.say(tr("完成任务转换"));
        }
        break;
    case todaycells::RowButton::Repeat:
        home.repeatTodo(id);
        break;
    case todaycells::RowButton::Cancel:
        home.cancelTodo(id);
        break;
    case todaycells::RowButton::Suspend:
        home.suspendTodo(id);
        break;
    }
}

void TodoDelegate::toggleDone(int row)
{
    m_todos.home().updateTodoStatus(m_todos.rowId(row),
                                    m_todos.statusAt(row) != ActivityStatus::Done);
}

QList<ItemAction> TodoDelegate::cellActions(int row, int column) const
{
    if (column != TodayTableModel::SixthColumn) {
        return TodayDelegate::cellActions(row, column);
    }
    QList<ItemAction> actions;
    const Todo& t = m_todos.recordAt(row);
    // An action is offered only if the helper finds a box to change, so a screen reader is not
    // shown one that runCellAction() would turn down.
    if (todayrows::nextBoxTicked(t)) {
        actions.append({todaycells::tickNextBoxAction, tr("勾选下一个番茄"), QStringLiteral("+")});
    }
    if (todayrows::lastBoxUnticked(t)) {
        actions.append(
            {todaycells::untickLastBoxAction, tr("取消勾选最后一个番茄"), QStringLiteral("-")});
    }
    return actions;
}

bool TodoDelegate::runCellAction(int row, int column, const QString& name)
{
    // The row is checked before recordAt() is reached; a bad row or another column is left to the
    // base class.
    if (column != TodayTableModel::SixthColumn || row < 0 || row >= m_todos.rowCount()) {
        return TodayDelegate::runCellAction(row, column, name);
    }
    const Todo& t = m_todos.recordAt(row);
    // Stays empty for an unknown name and also when there is no box to tick or untick; both end in
    // false with nothing sent.
    std::optional<QList<qint64>> ticked;
    if (name == todaycells::tickNextBoxAction) {
        ticked = todayrows::nextBoxTicked(t);
    } else if (name == todaycells::untickLastBoxAction) {
        ticked = todayrows::lastBoxUnticked(t);
    }
    if (!ticked) {
        return false;
    }
    m_todos.home().updateTodoPomo(m_todos.rowId(row), *ticked);
    return true;
}

void TodoDelegate::paintFourth(QPainter& painter, const QRect& cell, int row) const
{
    todaycells::paintPriorityBadge(painter, cell, m_todos.recordAt(row).priority.valueOr(0));
}

// Lays the cell out from left to right: type text, box area, then the buttons. For a cell 120 wide
// at x 0 with both buttons, the type takes 4 to 19, the area starts at 22 and has 116 - 32 - 22 =
// 62 pixels of room. If the boxes need 80, the area is 62 wide, they scroll from 0 to 18, and the
// buttons start at 86 and 102. If the boxes need less than the room, the area shrinks to them and
// the buttons follow close behind.
TodoDelegate::PomodoroCell TodoDelegate::layOutPomodoros(const Todo& todo, const QRect& cell) const
{
    PomodoroCell layout;
    const QRect inner = cell.adjusted(4, 0, -4, 0);
    layout.type = QRect(inner.left(), inner.top(), typeWidth, inner.height());
    const bool remove = todayrows::canRemoveEstimate(todo);
    const bool add = todayrows::canAddEstimate(todo);
    // The buttons' width is set aside first, so that long estimates cannot push them out.
    const int buttons = (remove ? estimateButton : 0) + (add ? estimateButton : 0);
    const QList<qint64> groups = todo.estPomo.valueOr({});
    // The boxes in one strip; only groups go past the edge, never the buttons.
    int x = 0;
    QList<PomodoroCell::Box> boxes;
    QList<int> separators;
    // Positions here count from the strip's own left edge and are moved into the cell further
    // down, once the area and scroll are known. A group of 0 adds no box but still gets its
    // separator.
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            separators.append(x);
            x += separatorWidth;
        }
        for (qint64 b = 1; b <= groups[g]; ++b) {
            boxes.append({g, b, QRect(x, 0, todaycells::checkBoxSize, todaycells::checkBoxSize)});
            x += todaycells::checkBoxSize + boxGap;
        }
    }
    // Each box adds a gap after itself, so the last gap is taken off; with no groups x is 0 and
    // the width is held at 0 instead of -3.
    layout.contentWidth = std::max(0, x - boxGap);
    const int areaLeft = layout.type.right() + 3;
    const int room = std::max(0, inner.right() + 1 - buttons - areaLeft);
    layout.area = QRect(areaLeft, inner.top(), std::min(room, layout.contentWidth), inner.height());
    // The stored offset is clamped again on each layout, as the column may have grown or boxes
    // gone since the wheel set it. The stored value itself is left as it is.
    const int scroll = std::clamp(m_scroll.value(todo.id.valueOr(0)), 0,
                                  std::max(0, layout.contentWidth - layout.area.width()));
    const int top = cell.center().y() - todaycells::checkBoxSize / 2 + 1;
    // Boxes outside the area keep their places in the list, so painting must clip and clicking
    // must test the area first.
    for (PomodoroCell::Box& box : boxes) {
        box.rect.translate(layout.area.left() - scroll, top);
        layout.boxes.append(box);
    }
    for (int at : std::as_const(separators)) {
        layout.separators.append(
            QRect(layout.area.left() - scroll + at, inner.top(), separatorWidth, inner.height()));
    }
    // QRect::right() is the last pixel inside, hence the + 1. The extra 2 pixels part the buttons
    // from the boxes and are dropped when there are no boxes to show.
    int buttonLeft = layout.area.right() + 1 + (layout.area.width() > 0 ? 2 : 0);
    const auto placeButton = [&] {
        const QRect rect(buttonLeft, cell.center().y() - estimateButton / 2 + 1, estimateButton,
                         estimateButton);
        buttonLeft += estimateButton;
        return rect;
    };
    // Placing a button moves buttonLeft on, so this order decides which one is on the left; an add
    // button on its own takes the first place.
    if (remove) {
        layout.remove = placeButton();
    }
    if (add) {
        layout.add = placeButton();
    }
    return layout;
}

void TodoDelegate::paintSixth(QPainter& painter, const QRect& cell, int row,
                              const QPoint& pointer) const
{
    const Todo& t = m_todos.recordAt(row);
    const PomodoroCell layout = layOutPomodoros(t, cell);
    const ActivityStatus status = m_todos.statusAt(row);
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.save();
    painter.setFont(small);
    painter.setPen(todaycells::textColor(status));
    painter.drawText(layout.type.adjusted(0, 2, 0, 0), Qt::AlignCenter,
                     t.pomoType.has() ? recordjson::pomoTypeText(*t.pomoType) : QString());
    // Scrolled boxes and separators may lie under the type text or the buttons; the clip keeps
    // them inside the area.
    painter.setClipRect(layout.area);
    for (const PomodoroCell::Box& box : layout.boxes) {
        todaycells::paintCheckBox(painter, box.rect,
                                  todayrows::isBoxChecked(t, box.group, box.box));
    }
    painter.setPen(themeColor(u"--color-text-secondary"));
    for (const QRect& separator : layout.separators) {
        painter.drawText(separator.adjusted(0, 2, 0, 0), Qt::AlignCenter, QStringLiteral("|"));
    }
    // Restored before the buttons are drawn, since they lie outside the clip.
    painter.restore();
    const auto paintButton = [&](const std::optional<QRect>& rect, QStringView icon) {
        if (!rect) {
            return;
        }
        // The 14 pixel icon sits in the middle of the 16 pixel button, but the whole button reacts
        // to the pointer.
        QRect glyph(0, 0, 14, 14);
        glyph.moveCenter(rect->center());
        paintFluentIcon(
            painter, glyph, icon,
            themeColor(rect->contains(pointer) ? u"--color-red" : u"--color-text-primary"));
    };
    paintButton(layout.remove, u"arrow_export_rtl_20_regular");
    paintButton(layout.add, u"arrow_export_ltr_20_regular");
}

bool TodoDelegate::clickSixth(const QRect& cell, int row, const QPoint& at)
{
    // A copy, so the record stays as it was at the click whatever the updates do to the rows.
    const Todo t = m_todos.recordAt(row);
    const PomodoroCell layout = layOutPomodoros(t, cell);
    HomeController& home = m_todos.home();
    const qint64 id = m_todos.rowId(row);
    if (layout.remove && layout.remove->contains(at)) {
        home.updateTodoEst(id, todayrows::withLastEstimateRemoved(t));
        return true;
    }
    if (layout.add && layout.add->contains(at)) {
        addEstimate(row);
        return true;
    }
    // Must come before the box test: a box scrolled out of sight still has a rectangle, and could
    // be ticked through the type text.
    if (!layout.area.contains(at)) {
        return false;
    }
    for (const PomodoroCell::Box& box : layout.boxes) {
        // The target is 1 pixel wider on each side and 4 taller above and below than the box. With
        // a gap of 3 between boxes, neighbouring targets do not overlap.
        if (box.rect.adjusted(-1, -4, 1, 4).contains(at)) {
            const bool checked = !todayrows::isBoxChecked(t, box.group, box.box);
            home.updateTodoPomo(id, todayrows::tickBox(t, box.group, box.box, checked));
            return true;
        }
    }
    return false;
}

QString TodoDelegate::sixthTip(const QRect& cell, int row, const QPoint& at) const
{
    const PomodoroCell layout = layOutPomodoros(m_todos.recordAt(row), cell);
    if (layout.remove && layout.remove->contains(at)) {
        return tr("减少预估番茄数量");
    }
    if (layout.add && layout.add->contains(at)) {
        return tr("增加预估番茄数量");
    }
    return {};
}

// Scrolls the boxes sideways and returns false when they all fit, so the caller can tell that the
// turn was not used. At either end of the strip it still returns true.
bool TodoDelegate::wheel(const QRect& cell, int row, int column, int delta)
{
    if (column != TodayTableModel::SixthColumn) {
        return false;
    }
    const Todo& t = m_todos.recordAt(row);
    const PomodoroCell layout = layOutPomodoros(t, cell);
    const int overflow = layout.contentWidth - layout.area.width();
    if (overflow <= 0) {
        return false;
    }
    int& scroll = m_scroll[t.id.valueOr(0)];
    // A delta of 120 moves the boxes 30 pixels, and a positive one goes back towards the first
    // box. Deltas smaller than 4 either way round to 0.
    scroll = std::clamp(scroll - delta / 4, 0, overflow);
    return true;
}

void TodoDelegate::addEstimate(int row)
{
    // The id is taken before exec(), which runs an event loop of its own in which the lists can
    // change.
    const qint64 id = m_todos.rowId(row);
    AddEstimateDialog dialog(m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The row may have moved while the dialog was open.
    const int now = m_todos.rowOf(id);
    if (now >= 0) {
        m_todos.home().updateTodoEst(
            id, todayrows::withEstimateAdded(m_todos.recordAt(now), dialog.pomodoros()));
    }
}

} // namespace hourbloom::ui
