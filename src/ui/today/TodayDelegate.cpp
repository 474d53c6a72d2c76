/*
 * Paints the cells of a TodayTable, handles clicks and tooltips in them, makes their editors and
 * offers the same actions to a screen reader. What a row shows comes from TodayTableModel, and
 * drawing goes mostly through the todaycells helpers with m_texts as the shared text cache. Mouse
 * clicks and named actions meet in toggleDone() and pressButton(). Painting, clicking and tooltips
 * each compute the button places anew from the same cell and the same list of buttons, so what is
 * seen is also what is hit.
 */
#include "ui/today/TodayDelegate.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodayTableModel.h"

#include <QAccessibleActionInterface>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolTip>

namespace hourbloom::ui {

namespace {

using Column = TodayTableModel::Column;

// Builds the style for either kind of editor. %1 appears twice and is filled both times by the
// widget's type name, so one call styles the normal and the focused border.
QString fieldStyle(const char* type, const QString& padding)
{
    return QStringLiteral("%1 { border: 1px solid %2; border-radius: 4px; padding: %3; "
                          "background: %4; }"
                          "%1:focus { border: 1px solid %5; }")
        .arg(QLatin1String(type), cssColor(toQColor(theme::kit().fieldBorder)), padding,
             cssColor(u"--color-background"), cssColor(toQColor(theme::kit().fieldFocus)));
}

// The name a screen reader asks for a row button by.
QString buttonAction(todaycells::RowButton button)
{
    // These names are matched again in runCellAction(), so each button needs one of its own.
    // Suspend leaves the switch and shares the final return.
    switch (button) {
    case todaycells::RowButton::Track:
        return QStringLiteral("track");
    case todaycells::RowButton::Repeat:
        return QStringLiteral("repeat");
    case todaycells::RowButton::Cancel:
        return QStringLiteral("cancel");
    case todaycells::RowButton::Suspend:
        break;
    }
    return QStringLiteral("suspend");
}

} // namespace

TodayDelegate::TodayDelegate(TodayTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// Gives (-1, -1) when the option's widget is not a TodayTable, so that no button appears hovered
// by a pointer nobody reported.
QPoint TodayDelegate::pointerIn(const QStyleOptionViewItem& option)
{
    const auto* table = qobject_cast<const TodayTable*>(option.widget);
    return table ? table->hoverPosition() : QPoint(-1, -1);
}

// Layers are painted from back to front: the row's background, the title's extra background, the
// line at the bottom, then the contents. A later fill would cover the line. The save and restore
// around it all keep pens and fonts from leaking into the next cell.
void TodayDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    const auto* table = qobject_cast<const TodayTable*>(option.widget);
    const int row = index.row();
    const QRect cell = option.rect;
    painter->save();
    if (table) {
        painter->fillRect(cell, table->rowBackground(row));
    }
    if (index.column() == Column::TitleColumn) {
        paintTitleBackground(*painter, option, row);
    }
    painter->setPen(themeColor(u"--color-background-dark"));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    const ActivityStatus status = m_model.statusAt(row);
    const QRect body = cell.adjusted(0, 3, 0, 0); // 3 px top padding
    const QPoint pointer = pointerIn(option);
    switch (index.column()) {
    case Column::DoneColumn:
        // Tested before the status, so a row that is both read-only and cancelled shows the
        // read-only mark.
        if (!m_model.readOnlyReason(row).isEmpty()) {
            paintReadOnlyMark(*painter, cell, row);
        } else if (status == ActivityStatus::Cancelled) {
            todaycells::paintCancelledMark(*painter, cell);
        } else {
            QRect box(0, 0, todaycells::checkBoxSize, todaycells::checkBoxSize);
            box.moveCenter(cell.center());
            todaycells::paintCheckBox(*painter, box, status == ActivityStatus::Done);
        }
        break;
    case Column::StartColumn:
    case Column::EndColumn: {
        // Clock times are set a size smaller, to fit their narrow columns.
        QFont small = painter->font();
        // Set on the painter, because paintRowText() starts from the painter's font.
        small.setPixelSize(12);
        painter->setFont(small);
        todaycells::paintRowText(*painter, body, m_model.data(index).toString(), status, false,
                                 Qt::AlignHCenter, m_texts);
        break;
    }
    case Column::PriorityOrMinutesColumn:
        paintPriorityOrMinutes(*painter, cell, row);
        break;
    case Column::TitleColumn:
        // The padding is taken from both sides, so long titles are laid out in the narrower width.
        todaycells::paintRowText(*painter, body.adjusted(titlePadding(), 0, -titlePadding(), 0),
                                 m_model.titleAt(row), status, true, Qt::AlignLeft, m_texts);
        break;
    case Column::PomodorosOrPlaceColumn:
        paintPomodorosOrPlace(*painter, cell, row, pointer);
        break;
    case Column::ActionsColumn:
        // Each icon is 16 px in a slot of 17, but the whole slot, at full cell height, counts as
        // hovered, just as it does for clicks.
        for (const todaycells::PlacedButton& placed :
             todaycells::placeRowButtons(cell, m_model.rowButtons(row))) {
            QRect icon(0, 0, todaycells::rowButtonIconSize, todaycells::rowButtonIconSize);
            icon.moveCenter(placed.rect.center());
            const bool hovered = placed.rect.contains(pointer);
            paintFluentIcon(*painter, icon, todaycells::rowButtonIcon(placed.button),
                            themeColor(hovered ? u"--color-red" : u"--color-text-primary"));
        }
        break;
    default:
        break;
    }
    painter->restore();
}

// Draws the model's text for this column, centred and 3 px lower than the cell, like the other
// text columns.
void TodayDelegate::paintPriorityOrMinutes(QPainter& painter, const QRect& cell, int row) const
{
    todaycells::paintRowText(
        painter, cell.adjusted(0, 3, 0, 0),
        m_model.data(m_model.index(row, Column::PriorityOrMinutesColumn)).toString(),
        m_model.statusAt(row), false, Qt::AlignHCenter, m_texts);
}

// Draws the column as plain text with 4 px free on either side; the pointer position has no effect
// here.
void TodayDelegate::paintPomodorosOrPlace(QPainter& painter, const QRect& cell, int row,
                                          const QPoint&) const
{
    todaycells::paintRowText(
        painter, cell.adjusted(4, 3, -4, 0),
        m_model.data(m_model.index(row, Column::PomodorosOrPlaceColumn)).toString(),
        m_model.statusAt(row), false, Qt::AlignLeft, m_texts);
}

// Draws nothing, so the row's background shows through behind the title.
void TodayDelegate::paintTitleBackground(QPainter&, const QStyleOptionViewItem&, int) const {}

// Returns false for a click not used, which editorEvent() hands on to the view.
bool TodayDelegate::clickPomodoros(const QRect&, int, const QPoint&)
{
    return false;
}

// An empty tip makes helpEvent() hide whatever tooltip is showing.
QString TodayDelegate::pomodorosTip(const QRect&, int, const QPoint&) const
{
    return {};
}

bool TodayDelegate::wheel(const QRect&, int, int, int)
{
    return false;
}

// Lists what can be done in a cell under the same conditions that editorEvent() and
// runCellAction() apply: no toggling of cancelled or read-only rows, and only the buttons the
// model gives for the row. A change to one of the three belongs in the others too, or a screen
// reader would offer actions that then do nothing.
QList<ItemAction> TodayDelegate::cellActions(int row, int column) const
{
    QList<ItemAction> actions;
    if (column == Column::DoneColumn && m_model.statusAt(row) != ActivityStatus::Cancelled &&
        m_model.readOnlyReason(row).isEmpty()) {
        actions.append({QAccessibleActionInterface::toggleAction(), tr("切换完成状态"),
                        QStringLiteral("Space")});
    } else if (column == Column::ActionsColumn) {
        for (const todaycells::RowButton button : m_model.rowButtons(row)) {
            actions.append({buttonAction(button), todaycells::rowButtonTip(button), QString()});
        }
    }
    return actions;
}

// Checks everything again instead of relying on cellActions(), as the row may have gone or changed
// its status since the actions were listed. Returns true only when an action was started; an
// unknown name or a row out of range gives false.
bool TodayDelegate::runCellAction(int row, int column, const QString& name)
{
    if (row < 0 || row >= m_model.rowCount()) {
        return false;
    }
    if (column == Column::DoneColumn && name == QAccessibleActionInterface::toggleAction() &&
        m_model.statusAt(row) != ActivityStatus::Cancelled &&
        m_model.readOnlyReason(row).isEmpty()) {
        toggleDone(row);
        return true;
    }
    if (column == Column::ActionsColumn) {
        for (const todaycells::RowButton button : m_model.rowButtons(row)) {
            if (buttonAction(button) == name) {
                pressButton(button, row);
                return true;
            }
        }
    }
    return false;
}

// Acts on the release of the left button inside the cell, so a press that is dragged out of the
// cell before release does nothing. Events other than a release go to the base class. A true
// result tells the view that the click was used.
bool TodayDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) {
        return false;
    }
    const QPoint at = mouse->position().toPoint();
    const int row = index.row();
    switch (index.column()) {
    case Column::DoneColumn:
        if (m_model.statusAt(row) != ActivityStatus::Cancelled &&
            m_model.readOnlyReason(row).isEmpty()) {
            toggleDone(row);
            return true;
        }
        return false;
    case Column::PomodorosOrPlaceColumn:
        return clickPomodoros(option.rect, row, at);
    case Column::ActionsColumn:
        // The button is looked up by position, so a click beside the slots, such as in the 2 px
        // margin at the right, falls through to false.
        for (const todaycells::PlacedButton& placed :
             todaycells::placeRowButtons(option.rect, m_model.rowButtons(row))) {
            if (placed.rect.contains(at)) {
                pressButton(placed.button, row);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

// Only the button and pomodoro columns choose their tip by pointer position; the other columns use
// the base class, which shows the model's tooltip.
bool TodayDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                              const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QString tip;
    if (index.column() == Column::ActionsColumn) {
        for (const todaycells::PlacedButton& placed :
             todaycells::placeRowButtons(option.rect, m_model.rowButtons(index.row()))) {
            if (placed.rect.contains(event->pos())) {
                tip = todaycells::rowButtonTip(placed.button);
            }
        }
    } else if (index.column() == Column::PomodorosOrPlaceColumn) {
        tip = pomodorosTip(option.rect, index.row(), event->pos());
    } else {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    if (tip.isEmpty()) {
        // Moving from a button to an empty part of the same cell must remove the old tip. The
        // event still counts as handled, so the function returns true.
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), tip, view);
    }
    return true;
}

// Makes a number field for the priority column, and a text field for any other. Values are not
// loaded or stored here. A text field outside the title column is taken to be a clock time.
QWidget* TodayDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const
{
    if (index.column() == Column::PriorityOrMinutesColumn) {
        auto* spin = new QSpinBox(parent);
        // The same ranks 0 to 10 for which the priority badge has colours.
        spin->setRange(0, 10);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignCenter);
        spin->setFrame(false);
        spin->setStyleSheet(fieldStyle("QSpinBox", QStringLiteral("0px")));
        spin->setAccessibleName(tr("优先"));
        return spin;
    }
    auto* field = new QLineEdit(parent);
    const bool title = index.column() == Column::TitleColumn;
    field->setStyleSheet(
        fieldStyle("QLineEdit", title ? titleEditorPadding() : QStringLiteral("2px 4px")));
    if (!title) {
        // Five characters are the length of HH:MM. This limits the length only; the form of the
        // time is not checked here.
        field->setMaxLength(5);
        field->setAlignment(Qt::AlignCenter);
        field->setPlaceholderText(QStringLiteral("HH:MM"));
    }
    // The column's header names the field, so a screen reader announces which value is being
    // edited.
    field->setAccessibleName(m_model.headerData(index.column(), Qt::Horizontal).toString());
    return field;
}

// The title editor nearly fills its cell, while the others have a fixed width and are centred,
// whatever the column's width. In a cell 25 px high each editor is 23 px high: the title loses 1
// px at the top and at the bottom, and the others subtract 2 from the height.
void TodayDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QRect cell = option.rect;
    QRect place;
    switch (index.column()) {
    case Column::TitleColumn:
        place = cell.adjusted(5, 1, -5, -1);
        break;
    case Column::PriorityOrMinutesColumn:
        place = QRect(0, 0, 30, cell.height() - 2);
        place.moveCenter(cell.center());
        break;
    default:
        place = QRect(0, 0, 42, cell.height() - 2);
        place.moveCenter(cell.center());
        break;
    }
    editor->setGeometry(place);
}

} // namespace hourbloom::ui
