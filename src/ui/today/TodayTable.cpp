#include "ui/today/TodayTable.h"

#include "core/shell/HomeSelection.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/HintBubble.h"
#include "ui/today/TodayCells.h"
#include "ui/today/TodayDelegate.h"
#include "ui/today/TodayTableModel.h"

#include <QAccessibleActionInterface>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace hourbloom::ui {

namespace {

using Column = TodayTableModel::Column;

// Fixed widths of the columns that have one; the title and the pomodoros (or
// place) share the rest, 40 : 30, at least 100 and 80 pixels.
constexpr int fixedWidths[] = {18, 36, 36, 32, 0, 0, 68};
// Under the 100 px asked for, so that an 800 px window keeps the actions column;
// the title is cut with an ellipsis and whole in its tooltip.
constexpr int minTitleWidth = 56;
constexpr int minPomodorosWidth = 80;

} // namespace

// The model and the selection are held by reference and have to outlive the table. The hint bubble
// stays null until showHint first needs it.
TodayTable::TodayTable(Kind kind, TodayTableModel& model, HomeSelection& selection, QWidget* parent)
    : QTableView(parent), m_kind(kind), m_model(model), m_selection(selection), m_hint(nullptr)
{
    enableAccessibleItems(); // before anything asks for the table's accessible object
    m_hintDelay.setSingleShot(true);
    m_hintDelay.setInterval(hintDelayMs);
    connect(&m_hintDelay, &QTimer::timeout, this, &TodayTable::showHint);
    // Set before the connections below: slots run in the order they were connected, so the view
    // has taken in a model change before rowsChanged runs.
    setModel(&model);
    setObjectName(kind == Kind::Todos ? QStringLiteral("todoTable")
                                      : QStringLiteral("scheduleTable"));
    setAccessibleName(kind == Kind::Todos ? tr("今日待办") : tr("今日日程"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(todaycells::rowHeight);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1); // the done column is 18 px
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(kind == Kind::Todos ? 24 : 28);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: %2; padding: 2px; "
                       "border: none; border-top: 2px solid %3; border-bottom: 2px solid %3; "
                       "font-weight: bold; }")
            .arg(cssColor(u"--color-background"), cssColor(u"--color-text-primary"),
                 cssColor(u"--color-background-dark")));
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // Qt's own selection is off; the highlight comes from m_selection through rowBackground. The
    // current index still moves and marks the keyboard's row.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the table for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come just while a button is held, and neither the hover
    // colour nor the hint would work.
    setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, themeColor(u"--color-background"));
    setPalette(palette);

    // The table is as tall as its rows.
    const auto rowsChanged = [this] {
        // Row numbers may have shifted, so the old one could colour the wrong row; the next mouse
        // move sets it again.
        m_hoveredRow = -1;
        fitHeight();
    };
    connect(&model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(&model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(&model, &QAbstractItemModel::rowsMoved, this, rowsChanged);
    connect(&selection, &HomeSelection::changed, viewport(), qOverload<>(&QWidget::update));
    // A bar that appears or goes changes the height needed. This settles, because the column
    // widths depend on the viewport's width alone and the vertical bar is off.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TodayTable::fitHeight);
    fitHeight();
}

QString TodayTable::emptyText() const
{
    return m_kind == Kind::Todos ? tr("暂无待办") : tr("暂无日程");
}

QColor TodayTable::rowBackground(int row) const
{
    const bool even = row % 2 == 1; // every second line
    // The first test keeps a row without an activity from matching when nothing is active, as two
    // empty optionals compare equal.
    const bool active =
        m_selection.activeId() && m_model.activityIdAt(row) == m_selection.activeId();
    const bool selected = m_selection.selectedRowId() == m_model.rowId(row);
    const auto color = [](QStringView name) { return themeColor(name); };
    if (m_kind == Kind::Todos) {
        if (selected) {
            return color(u"--color-yellow-transparent");
        }
        if (active) {
            return color(u"--color-red-light-transparent");
        }
    } else if (selected || active) {
        const bool red = active || even;
        return color(red ? u"--color-red-light-transparent" : u"--color-yellow-transparent");
    }
    if (row == m_hoveredRow) {
        return color(u"--color-cyan-light-transparent");
    }
    if (even) {
        return color(m_kind == Kind::Todos ? u"--color-background-light-transparent"
                                           : u"--color-background-light");
    }
    return Qt::transparent;
}

// The fixed columns add up to 190 px. A viewport of 470 leaves 280: title 160, pomodoros 120. One
// of 330 leaves 140: the title gets 60 so that the pomodoros keep 80. At 300 both stand at their
// minimum, 56 and 80, and the sum of 326 brings up the horizontal scroll bar.
void TodayTable::layOutColumns()
{
    const int width = viewport()->width();
    int fixed = 0;
    for (int w : fixedWidths) {
        fixed += w;
    }
    const int rest = std::max(0, width - fixed);
    // The free width goes 4 : 3 to the title and the pomodoros (or place); short
    // of it, the pomodoros keep their boxes and the title takes what is left.
    const int title = std::max(minTitleWidth, std::min(rest * 4 / 7, rest - minPomodorosWidth));
    // Taking the remainder rather than 3 / 7 gives the pixels lost in rounding to this column: a
    // rest of 281 splits into 160 and 121.
    const int pomodoros = std::max(minPomodorosWidth, rest - title);
    for (int column = 0; column < TodayTableModel::ColumnCount; ++column) {
        const int w = column == Column::TitleColumn              ? title
                      : column == Column::PomodorosOrPlaceColumn ? pomodoros
                                                                 : fixedWidths[column];
        setColumnWidth(column, w);
    }
}

// An empty table keeps rowHeight + 20 for the text that paintEvent draws in the same height. The
// scroll bar's height is added on top, or it would cover part of the last row.
void TodayTable::fitHeight()
{
    const int rows = m_model.rowCount();
    // The panel scrolls, not the table: it is as tall as its rows.
    const int body = rows > 0 ? rows * todaycells::rowHeight : todaycells::rowHeight + 20;
    const int bar =
        horizontalScrollBar()->maximum() > 0 ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(horizontalHeader()->height() + body + bar);
    updateGeometry();
}

// The height is the one fitHeight fixed; the width is just a floor, and the real one comes from
// the surrounding layout.
QSize TodayTable::sizeHint() const
{
    return {minimumSizeHint().width(), height()};
}

QSize TodayTable::minimumSizeHint() const
{
    return {120, height()};
}

void TodayTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    layOutColumns();
    // The columns now fit: the scroll bar's range follows at once, not on the
    // view's next timer, so the table's height never shows a bar for a frame.
    updateGeometries();
}

// Out-of-range rows are ignored, among them the -1 that rowAt gives for a point below the last
// row. A row without a task or activity passes its empty optional on instead of skipping the call.
void TodayTable::selectRowOf(int row)
{
    if (row < 0 || row >= m_model.rowCount()) {
        return;
    }
    // The three parts of a click on a row, in this order.
    m_selection.selectRow(m_model.rowId(row));
    m_selection.selectTask(m_model.taskIdAt(row));
    m_selection.selectActivity(m_model.activityIdAt(row));
}

void TodayTable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Done here and not left to currentChanged, which does not select again when the press
        // lands on the row that is already current.
        selectRowOf(rowAt(event->position().toPoint().y()));
    }
    QTableView::mousePressEvent(event);
}

void TodayTable::mouseReleaseEvent(QMouseEvent* event)
{
    // Looked up before the base class handles the release, since that passes the event to the
    // delegate, which may act on the cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    // A todo's priority opens its editor with one click.
    if (event->button() == Qt::LeftButton && m_kind == Kind::Todos && index.isValid() &&
        index.column() == Column::PriorityOrMinutesColumn && state() != EditingState) {
        // This form of edit ignores the edit triggers, which do not include a single click.
        edit(index);
    }
}

// Null when another kind of delegate is set, so callers test the result.
TodayDelegate* TodayTable::todayDelegate() const
{
    return qobject_cast<TodayDelegate*>(itemDelegate());
}

// F2 is named for the title alone, because keyPressEvent opens the title's editor whichever column
// is current.
QList<ItemAction> TodayTable::itemActions(const QModelIndex& index) const
{
    QList<ItemAction> actions;
    if (!index.isValid()) {
        return actions;
    }
    if (index.flags().testFlag(Qt::ItemIsEditable)) {
        actions.append({QAccessibleActionInterface::pressAction(), tr("开始编辑"),
                        index.column() == Column::TitleColumn ? QStringLiteral("F2") : QString()});
    }
    if (const TodayDelegate* delegate = todayDelegate()) {
        actions.append(delegate->cellActions(index.row(), index.column()));
    }
    return actions;
}

// The index has to belong to this table's model. A press on an editable cell opens its editor and
// returns whether it opened; other names, and a press on a cell that cannot be edited, go to the
// delegate.
bool TodayTable::runItemAction(const QModelIndex& index, const QString& name)
{
    if (!index.isValid() || index.model() != &m_model) {
        return false;
    }
    if (name == QAccessibleActionInterface::pressAction() &&
        index.flags().testFlag(Qt::ItemIsEditable)) {
        focusItem(index);
        return edit(index, AllEditTriggers, nullptr);
    }
    TodayDelegate* delegate = todayDelegate();
    return delegate && delegate->runCellAction(index.row(), index.column(), name);
}

// No value means the cell has no checked state: that holds for the other columns and for a
// cancelled row. Other statuses than Done give false.
std::optional<bool> TodayTable::itemChecked(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() != Column::DoneColumn) {
        return std::nullopt;
    }
    const ActivityStatus status = m_model.statusAt(index.row());
    if (status == ActivityStatus::Cancelled) {
        return std::nullopt;
    }
    return status == ActivityStatus::Done;
}

// Focus comes first, so currentChanged already sees it. The last call covers the cases where
// currentChanged selects nothing, such as a cell in the row that is already current.
void TodayTable::focusItem(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != &m_model) {
        return;
    }
    setFocus(Qt::OtherFocusReason);
    setCurrentIndex(index);
    selectRowOf(index.row());
}

void TodayTable::wheelEvent(QWheelEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    TodayDelegate* delegate = todayDelegate();
    const QPoint step = event->angleDelta();
    // A sideways step wins over a vertical one: (0, -120) gives -120, (30, -120) gives 30. The
    // delegate is asked first; what it does not use goes to the panel if purely vertical, else to
    // the view's own scrolling.
    const int delta = step.x() != 0 ? step.x() : step.y();
    if (delegate && index.isValid() &&
        delegate->wheel(visualRect(index), index.row(), index.column(), delta)) {
        viewport()->update(visualRect(index));
        event->accept();
        return;
    }
    // Up and down belong to the panel around the table.
    if (step.y() != 0 && step.x() == 0) {
        event->ignore();
        return;
    }
    QTableView::wheelEvent(event);
}

// Repaints just the row left and the row entered; -1 stands for no row and is skipped.
void TodayTable::setHoveredRow(int row)
{
    if (row == m_hoveredRow) {
        return;
    }
    const int before = m_hoveredRow;
    m_hoveredRow = row;
    for (int r : {before, row}) {
        if (r >= 0) {
            viewport()->update(
                QRect(0, rowViewportPosition(r), viewport()->width(), todaycells::rowHeight));
        }
    }
}

void TodayTable::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverPosition = event->position().toPoint();
    const int row = rowAt(m_hoverPosition.y());
    // Comes before updateHint, which reads m_hoveredRow.
    setHoveredRow(row);
    if (row >= 0) {
        // Buttons change colour under the pointer.
        viewport()->update(
            QRect(0, rowViewportPosition(row), viewport()->width(), todaycells::rowHeight));
    }
    updateHint();
    QTableView::mouseMoveEvent(event);
}

bool TodayTable::viewportEvent(QEvent* event)
{
    // The pointer leaves the viewport, a child widget, so its event arrives here. With the hovered
    // row at -1, updateHint then stops the timer and hides the bubble.
    if (event->type() == QEvent::Leave) {
        setHoveredRow(-1);
        m_hoverPosition = QPoint(-1, -1);
        updateHint();
    }
    return QTableView::viewportEvent(event);
}

// Off a title, or while editing, the wait is dropped and the bubble hidden. A new title cell hides
// the bubble and starts the wait again. Moves within the same cell change nothing, so they neither
// restart the wait nor hide a bubble on show.
void TodayTable::updateHint()
{
    const QModelIndex index = indexAt(m_hoverPosition);
    const bool over = m_hoveredRow >= 0 && index.isValid() &&
                      index.column() == Column::TitleColumn && state() != EditingState;
    if (!over) {
        m_hintDelay.stop();
        m_hintCell = QModelIndex();
        if (m_hint) {
            m_hint->hide();
        }
        return;
    }
    if (index != m_hintCell) {
        // Another cell: the pointer has to rest on it first.
        m_hintCell = index;
        if (m_hint) {
            m_hint->hide();
        }
        m_hintDelay.start();
    }
}

void TodayTable::showHint()
{
    const QModelIndex index = m_hintCell;
    // Checked again because an editor may have opened during the wait.
    if (!index.isValid() || state() == EditingState) {
        return;
    }
    if (!m_hint) {
        m_hint = new HintBubble(tr("双击编辑"), window());
    }
    const QRect cell = visualRect(index);
    const QPoint centre = viewport()->mapTo(window(), cell.center());
    // The point lies above the cell's centre by 25 less half the bubble's height: 15 px for a
    // bubble 20 px high.
    m_hint->showAbove(centre - QPoint(0, 25 - m_hint->height() / 2));
}

void TodayTable::keyPressEvent(QKeyEvent* event)
{
    // The keys handled below act on the current row whatever its column. They are used up even
    // without a current row and do not reach the view.
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (event->key()) {
    case Qt::Key_Space:
        if (row >= 0) {
            Q_EMIT toggleDoneRequested(row);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (row >= 0) {
            edit(m_model.index(row, Column::TitleColumn));
        }
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (row >= 0 && todayDelegate()) {
            // The result is not needed: a cell that does not offer the action leaves the key
            // without effect.
            todayDelegate()->runCellAction(row, Column::PomodorosOrPlaceColumn,
                                           event->key() == Qt::Key_Plus
                                               ? todaycells::tickNextBoxAction
                                               : todaycells::untickLastBoxAction);
        }
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void TodayTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moving along the rows with the keyboard selects them as a click would.
    if (hasFocus() && current.isValid() && current.row() != previous.row()) {
        selectRowOf(current.row());
    }
}

void TodayTable::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // A row that goes takes the keyboard's place with it: no other row is
    // selected in its stead.
    const QModelIndex current = currentIndex();
    // Has to come before the rows go: Qt would move the current index to a neighbouring row, and
    // currentChanged would select that one. Both ends count: removing 2 to 4 clears a current row
    // 4 but not 5.
    if (current.isValid() && current.row() >= start && current.row() <= end) {
        selectionModel()->clearCurrentIndex();
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void TodayTable::paintEvent(QPaintEvent* event)
{

    // The cells are painted first, so the empty text and the focus frame lie on top of them.
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    if (m_model.rowCount() == 0) {
        painter.setPen(themeColor(u"--color-text-secondary"));
        painter.drawText(QRect(0, 0, viewport()->width(), todaycells::rowHeight + 20),
                         Qt::AlignCenter, emptyText());
        return;
    }
    if (hasFocus() && currentIndex().isValid()) {
        const int top = rowViewportPosition(currentIndex().row());
        painter.setPen(QPen(themeColor(u"--color-blue"), 1, Qt::DotLine));
        // An outline 1 px wide reaches one pixel past the rectangle's size, hence the - 1: in a
        // viewport 300 px wide it covers x 0 to 299 and is not cut off.
        painter.drawRect(QRect(0, top, viewport()->width() - 1, todaycells::rowHeight - 1));
    }
}

} // namespace hourbloom::ui
