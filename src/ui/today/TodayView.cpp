/*
 * Builds the day's panel: two models, the two tables that show them and a delegate for each,
 * stacked in one column. Space in a table comes back as a signal and is handed to that table's
 * delegate, and messages from both models end in one shared bubble. The idle sky's clock drives
 * repaints of the idle rows in the schedule table and is stopped from here when a frame finds none
 * of them in sight.
 */
#include "ui/today/TodayView.h"

#include "ui/common/Theme.h"
#include "ui/kit/MessageBubble.h"
#include "ui/today/IdleSky.h"
#include "ui/today/ScheduleDelegate.h"
#include "ui/today/ScheduleTableModel.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodoDelegate.h"
#include "ui/today/TodoTableModel.h"

#include <QVBoxLayout>

namespace hourbloom::ui {

TodayView::TodayView(HomeLists& lists, const AppDateService& dates, HomeSelection& selection,
                     QWidget* parent)
    : QWidget(parent), m_todos(new TodoTableModel(lists, dates, this)),
      m_schedules(new ScheduleTableModel(lists, dates, this)), m_sky(new IdleSky(this))
{
    // The models do not load themselves when made, so both are filled before a table is built on
    // them.
    m_todos->reload();
    m_schedules->reload();
    m_todoTable = new TodayTable(TodayTable::Kind::Todos, *m_todos, selection, this);
    m_todoTable->setItemDelegate(new TodoDelegate(*m_todos, selection, m_todoTable));
    m_scheduleTable = new TodayTable(TodayTable::Kind::Schedules, *m_schedules, selection, this);
    m_scheduleTable->setItemDelegate(
        new ScheduleDelegate(*m_schedules, selection, *m_sky, m_scheduleTable));

    // The palette's Window colour alone is changed; the other roles stay as inherited.
    QPalette white = palette();
    white.setColor(QPalette::Window, themeColor(u"--color-background"));
    setPalette(white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(5);
    column->addWidget(m_todoTable);
    column->addWidget(m_scheduleTable);
    // The stretch takes the spare height, so the tables stay together at the top.
    column->addStretch();

    for (TodayTable* table : {m_todoTable, m_scheduleTable}) {
        connect(table, &TodayTable::toggleDoneRequested, this, [table](int row) {
            // The cast holds because both tables were given a TodayDelegate subclass above; a
            // delegate of another kind set later would break it.
            static_cast<TodayDelegate*>(table->itemDelegate())->toggleDone(row);
        });
    }
    connect(m_todos, &TodayTableModel::message, this, &TodayView::showMessage);
    connect(m_schedules, &TodayTableModel::message, this, &TodayView::showMessage);
    connect(m_sky, &IdleSky::frame, this, &TodayView::nextSkyFrame);
}

TodayView::~TodayView() = default;

void TodayView::showMessage(const QString& text)
{
    // Its parent is the top-level window at the time of the first message, so the bubble is not
    // tied to the panel's own area.
    if (!m_bubble) {
        m_bubble = new MessageBubble(window());
        // The sheet has a bubble of its own in the same window.
        m_bubble->setObjectName(QStringLiteral("todayMessage"));
    }
    m_bubble->showMessage(text);
}

void TodayView::nextSkyFrame()
{
    // Only skies on screen are painted again; with none, the clock stops.
    QWidget* viewport = m_scheduleTable->viewport();
    // A minimized window can still count its widgets as visible, so it is asked about separately.
    const bool shown = viewport->isVisible() && !window()->isMinimized();
    const QRegion visible = shown ? viewport->visibleRegion() : QRegion();
    bool any = false;
    for (int row = 0; row < m_schedules->rowCount(); ++row) {
        if (!m_schedules->isIdlePeriod(row)) {
            continue;
        }
        // Only the title cell is asked for and repainted, not the whole row.
        const QRect cell =
            m_scheduleTable->visualRect(m_schedules->index(row, TodayTableModel::TitleColumn));
        if (visible.intersects(cell)) {
            viewport->update(cell);
            any = true;
        }
    }
    // The decision comes after the whole loop: one visible idle row is enough to keep the clock
    // going.
    if (!any) {
        m_sky->stop();
    }
}

} // namespace hourbloom::ui
