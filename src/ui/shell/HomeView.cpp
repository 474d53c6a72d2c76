/*
 * Lays out the home page's timetable, day, task and activity panels with the handles between them,
 * and connects them to the page's lists, dates and navigation. Sizes run in a circle: a handle's
 * move resizes its panel at once, the end of the drag stores the value, and the settings' layout
 * signal applies the stored values again through applySettings(). The activity sheet's width is
 * worked out afresh in fitSheet() whenever the space beside it changes. The day's roll-over is
 * checked on showing, on window activation and by a midnight watch that runs only while the page
 * is shown. The panels use objects owned by m_page and must be destroyed before it.
 */
#include "ui/shell/HomeView.h"

#include "core/calendar/PlanIcs.h"
#include "core/common/Clock.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppContext.h"
#include "core/shell/AppDateService.h"
#include "core/shell/FinishWatch.h"
#include "core/shell/HomePage.h"
#include "core/shell/HomeWidths.h"
#include "core/shell/MidnightWatch.h"
#include "core/store/SettingsStore.h"
#include "ui/activities/ActivityButtons.h"
#include "ui/activities/ActivityView.h"
#include "ui/common/Theme.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/kit/KitStyle.h"
#include "ui/shell/PanelResizer.h"
#include "ui/today/TaskView.h"
#include "ui/today/TodayHeader.h"
#include "ui/today/TodayView.h"
#include "ui/today/WelcomeCard.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace hourbloom::ui {

namespace {

// A panel on the page's light background.
QWidget* panel(const QString& name, const QMargins& padding, QWidget* parent)
{
    // The fill takes effect only with autoFillBackground, as a plain child widget otherwise lets
    // its parent's background through. Callers add their content through layout(), which is the
    // column created here.
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, themeColor(u"--color-background"));
    widget->setPalette(palette);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    return widget;
}

} // namespace

HomeView::HomeView(AppContext& context, std::unique_ptr<HomePage> homePage, QWidget* parent)
    : QWidget(parent), m_settings(context.settings()), m_page(std::move(homePage)),
      m_midnight(new MidnightWatch(context.clock(), this))
{
    setObjectName(QStringLiteral("homeView"));
    m_midnight->setObjectName(QStringLiteral("midnightWatch"));
    HomePage& page = *m_page;
    // Midnight leads to the same check as showing the page or activating its window.
    connect(m_midnight, &MidnightWatch::dayChanged, &page.rollOver(), &DayRollOver::check);

    m_left = panel(QStringLiteral("schedulePanel"), QMargins(10, 5, 10, 15), this);
    m_timetable =
        new TimeTableView(page.lists(), page.timetables(), page.dates(), context.clock(), m_left);
    m_left->layout()->addWidget(m_timetable);
    m_leftHandle = new PanelResizer(PanelResizer::Direction::Horizontal, 60, 400, false, this);
    m_leftHandle->setObjectName(QStringLiteral("leftResizer"));

    m_middle = new QWidget(this);
    m_middle->setObjectName(QStringLiteral("middleColumn"));
    auto* middle = new QVBoxLayout(m_middle);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_todayPanel = panel(QStringLiteral("todayPanel"), QMargins(4, 4, 4, 4), m_middle);
    m_header = new TodayHeader(page.dates(), context.pomo(), m_todayPanel);
    // Created without a parent; adding it to todayLayout below gives it to todayColumn, which the
    // scroll area in turn takes over in setWidget().
    m_today = new TodayView(page.lists(), page.dates(), page.selection());
    m_todayScroll = new QScrollArea(m_todayPanel);
    m_todayScroll->setAccessibleName(tr("今日"));
    // The first-run card sits above the day's tables and scrolls with them.
    auto* todayColumn = new QWidget;
    auto* todayLayout = new QVBoxLayout(todayColumn);
    todayLayout->setContentsMargins(0, 0, 0, 0);
    todayLayout->setSpacing(0);
    todayLayout->addWidget(new WelcomeCard(page.lists(), context.settings(), context.clock(),
                                           context.ids(), todayColumn));
    todayLayout->addWidget(m_today, 1);
    m_todayScroll->setWidget(todayColumn);
    m_todayScroll->setWidgetResizable(true);
    m_todayScroll->setFrameShape(QFrame::NoFrame);
    m_todayScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_todayPanel->layout()->addWidget(m_header);
    m_todayPanel->layout()->addWidget(m_todayScroll);
    m_topHandle = new PanelResizer(PanelResizer::Direction::Vertical, 0, 500, false, m_middle);
    m_topHandle->setObjectName(QStringLiteral("topResizer"));
    m_taskPanel = panel(QStringLiteral("taskPanel"), QMargins(4, 4, 4, 4), m_middle);
    m_task = new TaskView(page.lists(), page.selection(), page.navigation(), context.tasks(),
                          context.tags(), context.writingTemplates(), m_taskPanel);
    m_taskPanel->layout()->addWidget(m_task);
    connect(m_task, &TaskView::linkRequested, this, &HomeView::linkRequested);
    middle->addWidget(m_todayPanel);
    middle->addWidget(m_topHandle);
    // The only stretch in this column: the day's panel has a fixed height while the task panel is
    // shown, and the task panel takes the rest.
    middle->addWidget(m_taskPanel, 1);

    m_rightHandle = new PanelResizer(PanelResizer::Direction::Horizontal, 50, 1600, true, this);
    m_rightHandle->setObjectName(QStringLiteral("rightResizer"));
    m_right = panel(QStringLiteral("activityPanel"), QMargins(8, 8, 8, 8), this);
    m_activities = new ActivityView(page.lists(), page.selection(), page.navigation(),
                                    page.tagMaker(), context.tags(), context.settings(),
                                    context.clock(), context.ids(), m_right);
    m_right->layout()->addWidget(m_activities);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The minimum is `minimumSizeHint`'s, not the sum of the panels as they are.
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->addWidget(m_left);
    row->addWidget(m_leftHandle);
    // Alone, the middle column is centred; the spacers take what it leaves.
    row->addStretch(0);
    // The spacers have stretch 0, so the middle takes all spare width until its maximum stops it.
    // Only then do they grow, equally on both sides.
    row->addWidget(m_middle, 1);
    row->addStretch(0);
    row->addWidget(m_rightHandle);
    row->addWidget(m_right);

    // Also the way runShortcut() reaches today's date, by emitting this same signal.
    connect(m_header, &TodayHeader::navigate, &page.navigation(), &HomeNavigation::navigateDate);
    connect(m_header, &TodayHeader::exportRequested, this,
            [this, &clock = context.clock()] { exportPlan(clock); });
    m_finish =
        new FinishWatch(page.lists(), page.timetables(), page.dates(), context.clock(), this);
    m_finish->setObjectName(QStringLiteral("finishWatch"));
    connect(m_finish, &FinishWatch::changed, this,
            [this] { m_header->setForecast(m_finish->forecast()); });
    // The watch was created before its signal was connected, so the first forecast is fetched by
    // hand.
    m_header->setForecast(m_finish->forecast());
    connect(m_leftHandle, &PanelResizer::moved, this, &HomeView::setLeftWidth);
    // The timetable's minimum width changes as its editor opens or closes. Passing the handle's
    // value, not the panel's present width, lets the panel shrink back afterwards.
    connect(m_timetable, &TimeTableView::editingChanged, this,
            [this] { setLeftWidth(m_leftHandle->value()); });
    connect(m_rightHandle, &PanelResizer::moved, this, [this](int width) {
        m_sheetAutomatic = false; // the user's width from now on
        setRightWidth(width);
    });
    connect(m_topHandle, &PanelResizer::moved, this, &HomeView::setTopHeight);
    // Sizes are stored once a drag ends, and so survive a restart.
    const auto store = [this](void (Settings::*setter)(int)) {
        // The returned lambda holds the setter by value, because it is called long after this
        // constructor and its parameters are gone.
        return [this, setter](int value) { m_settings.set(setter, value); };
    };
    connect(m_leftHandle, &PanelResizer::finished, this, store(&Settings::setLeftWidth));
    connect(m_rightHandle, &PanelResizer::finished, this, store(&Settings::setRightWidth));
    connect(m_topHandle, &PanelResizer::finished, this, store(&Settings::setTopHeight));
    connect(&m_settings, &SettingsStore::layoutChanged, this, &HomeView::applySettings);
    // The first run gives the panels their visibility and sizes, for which every widget and handle
    // must already exist.
    applySettings();
}

HomeView::~HomeView()
{
    // From here on eventFilter() must not run, since it uses m_page.
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    // The panels act on the lists (an open editor commits as it closes), so
    // they go before the lists do.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Both would otherwise be deleted as children by the QObject base, after the members and so
    // after m_page, whose lists and dates the finish watch was given.
    delete m_finish;
    delete m_midnight;
}

// Carries out the actions that belong to this page and ignores the others. The day steps click the
// header's buttons, so a disabled button also disables its shortcut; the remaining actions emit
// the signals of the header or the activity buttons directly.
void HomeView::runShortcut(shortcuts::Action action)
{
    using shortcuts::Action;
    switch (action) {
    case Action::PreviousDay:
        m_header->previousButton().click();
        return;
    case Action::NextDay:
        m_header->nextButton().click();
        return;
    case Action::Today:
        Q_EMIT m_header->navigate(QStringLiteral("today"));
        return;
    case Action::NewTodo:
        Q_EMIT m_activities->buttons().addTodo();
        return;
    case Action::NewAppointment:
        Q_EMIT m_activities->buttons().addAppointment();
        return;
    default:
        return;
    }
}

// Replaces the file dialog in exportPlan(). The function is given the suggested path and returns
// the chosen one, or an empty string to cancel; setting an empty function brings the dialog back.
void HomeView::setExportPathChooser(std::function<QString(const QString&)> choose)
{
    m_chooseExportPath = std::move(choose);
}

void HomeView::exportPlan(const Clock& clock)
{
    // One reading of the viewed day serves both the file name and the plan, so the two cannot
    // disagree.
    const qint64 day = m_page->dates().appDateTimestamp();
    const QString date = QDateTime::fromMSecsSinceEpoch(day).toString(QStringLiteral("yyyy-MM-dd"));
    const QString suggested = QDir::home().filePath(QStringLiteral("hourbloom-%1.ics").arg(date));
    const QString path = m_chooseExportPath
                             ? m_chooseExportPath(suggested)
                             : QFileDialog::getSaveFileName(this, tr("导出为日历文件"), suggested,
                                                            tr("iCalendar 文件 (*.ics)"));
    // The dialog was cancelled: nothing is written and no message appears.
    if (path.isEmpty()) {
        return;
    }
    // Filled by dayPlan() while the text is built, and reported only once the file has been
    // written.
    planics::Counts counts;
    const QByteArray text =
        planics::dayPlan(day, m_page->timetables().blocks(), m_page->lists().viewedTodos(),
                         m_page->lists().viewedSchedules(), clock.nowMs(), &counts);
    if (QString error; !planics::writeFile(path, text, &error)) {
        m_today->showMessage(tr("导出失败：%1").arg(error));
        return;
    }
    m_today->showMessage(
        tr("已导出 %1 个番茄和 %2 个完成的待办").arg(counts.planned).arg(counts.finished));
}

// Brings panels and handles in line with the stored layout. The order matters: visibility comes
// first because fitSheet() leaves out a hidden left panel, and the sheet's stored width is set
// before setLeftWidth(), which already ends in fitSheet().
void HomeView::applySettings()
{
    const Settings settings = m_settings.settings();
    const bool schedule = settings.showsPanel(Settings::Panel::Schedule);
    const bool today = settings.showsPanel(Settings::Panel::Today);
    const bool task = settings.showsPanel(Settings::Panel::Task);
    const bool activity = settings.showsPanel(Settings::Panel::Activity);
    // Only what changes is shown or hidden: showing a widget early costs its
    // polish before the window is on screen.
    const auto show = [](QWidget* widget, bool shown) {
        // isHidden() is the widget's own state. isVisible() would be false for every panel until
        // the window is on screen, and so would not tell which ones need a change.
        if (widget->isHidden() == shown) {
            widget->setVisible(shown);
        }
    };
    show(m_left, schedule);
    show(m_leftHandle, schedule);
    show(m_todayPanel, today);
    show(m_topHandle, task);
    show(m_taskPanel, task);
    show(m_rightHandle, activity);
    show(m_right, activity);
    // With both side panels gone the middle column gets a maximum width, and the spacers centre
    // it; otherwise the limit is lifted again.
    m_middle->setMaximumWidth(!schedule && !activity ? maxLoneColumnWidth : QWIDGETSIZE_MAX);
    m_leftHandle->setValue(int(settings.leftWidth()));
    m_rightHandle->setValue(int(settings.rightWidth()));
    m_sheetStored = m_rightHandle->value();
    // Stays automatic only while the stored width is still the default. Once false it is not set
    // back here, even if the stored width returns to the default.
    m_sheetAutomatic =
        m_sheetAutomatic && settings.rightWidth() == double(homewidths::defaultSheet);
    m_topHandle->setValue(int(settings.topHeight()));
    setLeftWidth(m_leftHandle->value());
    setRightWidth(m_rightHandle->value());
    // Without the task panel the day's tables take the whole height.
    if (task) {
        setTopHeight(m_topHandle->value());
    } else {
        // setTopHeight() fixes both minimum and maximum, so both have to be released.
        m_todayPanel->setMinimumHeight(0);
        m_todayPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// The width asked for is a wish, the content's need the lower limit: asked for 60 with a content
// of 150, the panel becomes 150 wide. The handle's own value isn't changed, and the sheet is
// fitted again because the space left for it has changed.
void HomeView::setLeftWidth(int width)
{
    // Never narrower than the timetable needs: the timeline's columns and
    // marker side by side, or, while its editor is open, the editor's rows whole.
    const QMargins padding = m_left->contentsMargins() + m_left->layout()->contentsMargins();
    const int content = m_timetable->minimumSizeHint().width() + padding.left() + padding.right();
    m_left->setFixedWidth(std::max(width, content));
    fitSheet();
}

void HomeView::setRightWidth(int width)
{
    // Keeps the wanted width apart from the shown one, so a sheet that had to give way in a narrow
    // window can return to it when there is room.
    m_sheetStored = width;
    fitSheet();
}

// Works out what the middle column and the sheet have to share and sets the sheet's width from it.
// In a page 1400 wide, with handles of 10 and a left panel of 200, that is 1400 - 10 - 210 = 1180.
void HomeView::fitSheet()
{
    int shared = width() - m_rightHandle->width();
    if (!m_left->isHidden()) {
        shared -= m_left->width() + m_leftHandle->width();
    }
    const int shown = homewidths::sheetWidth(m_sheetStored, shared, m_sheetAutomatic);
    m_right->setFixedWidth(shown);
    // A drag or a key press on a sheet that grew by itself starts from what is shown.
    if (m_sheetAutomatic && shown != m_rightHandle->value()) {
        m_rightHandle->setValue(shown);
    }
}

// Adds up the least the visible parts need: the middle's minimum, the left panel at its present
// width, and the sheet at its narrowest. Using the sheet's present width would keep the window
// from being made smaller, although the sheet could give way.
QSize HomeView::minimumSizeHint() const
{
    int width = homewidths::minMiddle;
    if (!m_left->isHidden()) {
        width += m_left->width() + m_leftHandle->width();
    }
    if (!m_right->isHidden()) {
        // The narrowest the sheet gives way to by itself: its width with nothing to share.
        width +=
            m_rightHandle->width() + homewidths::sheetWidth(m_sheetStored, 0, m_sheetAutomatic);
    }
    return {width, layout()->minimumSize().height()};
}

void HomeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The space to share has changed with the width, while the left panel keeps its own.
    fitSheet();
}

void HomeView::setTopHeight(int height)
{
    m_todayPanel->setFixedHeight(height);
}

void HomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A new day is noticed when the window is focused or shown again.
    if (QWidget* top = window(); top != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        // The page can end up in another window, so the filter moves along and only one window is
        // watched at a time.
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    // Catches a day that changed while the page was hidden and the midnight watch stood still;
    // from here on the watch takes over until hideEvent() stops it.
    m_page->rollOver().check();
    m_midnight->start();
    m_finish->setActive(true);
}

void HomeView::hideEvent(QHideEvent* event)
{
    m_midnight->stop();
    m_finish->setActive(false);
    QWidget::hideEvent(event);
}

bool HomeView::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks on: the event goes on to the window unchanged, whatever the check does.
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)) {
        m_page->rollOver().check();
    }
    return QWidget::eventFilter(watched, event);
}

void HomeView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColor(u"--color-background-light-light"));
}

} // namespace hourbloom::ui
