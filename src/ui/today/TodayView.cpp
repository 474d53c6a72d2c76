#include "ui/today/TodayView.h"

#include "core/shell/HomeController.h"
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

TodayView::TodayView(HomeController& home, QWidget* parent)
    : QWidget(parent), m_home(home), m_todos(new TodoTableModel(home, this)),
      m_schedules(new ScheduleTableModel(home, this)), m_sky(new IdleSky(this))
{
    m_todos->refresh();
    m_schedules->refresh();
    m_todoTable = new TodayTable(TodayTable::Kind::Todos, *m_todos, home.selection(), this);
    m_todoTable->setItemDelegate(new TodoDelegate(*m_todos, m_todoTable));
    m_scheduleTable =
        new TodayTable(TodayTable::Kind::Schedules, *m_schedules, home.selection(), this);
    m_scheduleTable->setItemDelegate(new ScheduleDelegate(*m_schedules, *m_sky, m_scheduleTable));

    QPalette white = palette();
    white.setColor(QPalette::Window, themeColor(u"--color-background"));
    setPalette(white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(5);
    column->addWidget(m_todoTable);
    column->addWidget(m_scheduleTable);
    column->addStretch();

    for (TodayTable* table : {m_todoTable, m_scheduleTable}) {
        connect(table, &TodayTable::toggleDoneRequested, this, [table](int row) {
            static_cast<TodayDelegate*>(table->itemDelegate())->toggleDone(row);
        });
    }
    connect(m_todos, &TodayTableModel::message, this, &TodayView::showMessage);
    connect(m_schedules, &TodayTableModel::message, this, &TodayView::showMessage);
    connect(&home, &HomeController::listsChanged, this, &TodayView::refresh);
    connect(m_sky, &IdleSky::frame, this, &TodayView::nextSkyFrame);
}

TodayView::~TodayView() = default;

void TodayView::refresh()
{
    m_todos->refresh();
    m_schedules->refresh();
}

void TodayView::showMessage(const QString& text)
{
    if (!m_bubble) {
        m_bubble = new MessageBubble(window());
    }
    m_bubble->showMessage(text);
}

void TodayView::nextSkyFrame()
{
    // Only skies on screen are painted again; with none, the clock stops.
    QWidget* viewport = m_scheduleTable->viewport();
    const bool shown = viewport->isVisible() && !window()->isMinimized();
    const QRegion visible = shown ? viewport->visibleRegion() : QRegion();
    bool any = false;
    for (int row = 0; row < m_schedules->rowCount(); ++row) {
        if (!m_schedules->isIdlePeriod(row)) {
            continue;
        }
        const QRect cell =
            m_scheduleTable->visualRect(m_schedules->index(row, TodayTableModel::TitleColumn));
        if (visible.intersects(cell)) {
            viewport->update(cell);
            any = true;
        }
    }
    if (!any) {
        m_sky->stop();
    }
}

} // namespace hourbloom::ui
