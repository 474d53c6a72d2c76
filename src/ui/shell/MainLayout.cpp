/*
 * Builds the window's frame and routes requests from tabs, view buttons, shortcuts and outside
 * callers to pages, settings or the timer. A page request goes through openPath, which normalizes
 * the path, has page() build the page if needed and switches the stack. Panel toggles only change
 * the settings; the store's layoutChanged signal then refreshes buttons and floating panel. In
 * mini mode header and content are hidden, and a requested path waits in m_pathAfterMini until
 * MiniMode reports that it has left. The constructor must create MiniMode, the factories and the
 * floating panel before its first openPath.
 */
#include "ui/shell/MainLayout.h"

#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/shell/UiStore.h"
#include "core/store/SettingsStore.h"
#include "core/timer/TimerButtons.h"
#include "core/timer/TimerEngine.h"
#include "ui/common/Shortcuts.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/review/ReviewView.h"
#include "ui/review/SearchView.h"
#include "ui/review/StatisticView.h"
#include "ui/settings/CalendarSettings.h"
#include "ui/settings/SettingView.h"
#include "ui/shell/AlwaysOnTopControl.h"
#include "ui/shell/DraggablePanel.h"
#include "ui/shell/HelpView.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/MiniMode.h"
#include "ui/shell/PageTab.h"
#include "ui/shell/ViewButton.h"
#include "ui/shell/WindowOperations.h"
#include "ui/timer/PomodoroView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <utility>

namespace hourbloom::ui {

// Declared inside this namespace, so the category's definition must sit in hourbloom::ui too, or
// linking fails. The warnings about unknown paths go to it as well.
Q_DECLARE_LOGGING_CATEGORY(lcMini)

namespace {

// One row per view button. It holds plain pointers to string literals, which live as long as the
// program, so the table can be constexpr and nothing needs freeing.
struct ViewButtonEntry
{
    // Ties the row to its button, to the UiStore flag of the same name and to the literals in
    // runShortcut.
    const char* key;
    const char16_t* icon;
    // Untranslated source text. buildHeader passes it to tr(), so the context named in
    // QT_TRANSLATE_NOOP must stay that of MainLayout or the translation is not found.
    const char* tooltip;
    std::optional<Settings::Panel> panel; // the panel it shows and hides; none for "ontop"
};

// The order here is the order of the buttons in the header, left to right. If a key is renamed,
// the literals in runShortcut and buildHeader must follow: onViewButton ignores a key it cannot
// find, so the shortcut would silently do nothing.
constexpr ViewButtonEntry viewButtonEntries[] = {
    {"ontop", u"pin_24_regular", QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "番茄时钟置顶"),
     std::nullopt},
    {"pomodoro", u"timer_24_regular",
     QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "切换番茄钟视图"), Settings::Panel::Pomodoro},
    {"schedule", u"arrow_left_24_filled",
     QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "切换日程视图"), Settings::Panel::Schedule},
    {"today", u"arrow_up_24_filled", QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "切换今日视图"),
     Settings::Panel::Today},
    {"task", u"arrow_down_24_filled",
     QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "切换执行视图"), Settings::Panel::Task},
    {"activity", u"arrow_right_24_filled",
     QT_TRANSLATE_NOOP("hourbloom::ui::MainLayout", "切换活动视图"), Settings::Panel::Activity},
};

// The result points into the constant table and stays valid; it is null for a key without a row,
// such as "settings". The comparison is case-sensitive.
const ViewButtonEntry* entryFor(const QString& key)
{
    for (const ViewButtonEntry& entry : viewButtonEntries) {
        if (key == QLatin1String(entry.key)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

MainLayout::MainLayout(AppContext& context, WindowOperations& window, QWidget* parent)
    : QWidget(parent), m_context(context), m_window(window),
      m_onTop(new AlwaysOnTopControl(window, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader();
    column->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(m_content);
    m_pages->setObjectName(QStringLiteral("pages"));
    contentLayout->addWidget(m_pages);
    // Content and mini area both have stretch 1 and the header has a fixed height, so whichever of
    // the two is visible fills the rest of the window.
    column->addWidget(m_content, 1);

    auto* miniArea = new QWidget(this);
    auto* miniLayout = new QVBoxLayout(miniArea);
    miniLayout->setContentsMargins(0, 0, 0, 0);
    miniLayout->setAlignment(Qt::AlignCenter);
    miniArea->hide();
    column->addWidget(miniArea, 1);
    m_mini = new MiniMode(context, window, *m_onTop, *this, *miniArea);
    // m_floating does not exist yet at this point. The handler reads it only when the signal
    // fires, so mini mode must not be entered before the constructor has created the panel.
    connect(m_mini, &MiniMode::entering, this, [this] {
        m_header->hide();
        m_content->hide();
        m_floating->hide();
    });
    // The floating panel is not brought back here, because whether it shows depends on the
    // settings and on mini mode being over; the handler of left decides that.
    connect(m_mini, &MiniMode::leaving, this, [this] {
        m_header->show();
        m_content->show();
    });
    // Relies on isMiniMode() being false by now: otherwise the panel would stay hidden and
    // openPath would only store the path again. The exchange resets the stored path, so leaving
    // mini mode without a page request leads to "/", whichever page was open before.
    connect(m_mini, &MiniMode::left, this, [this] {
        refreshFloatingPanel();
        m_floating->forgetPlace();
        openPath(std::exchange(m_pathAfterMini, QStringLiteral("/")));
    });
    connect(m_mini, &MiniMode::settled, this, &MainLayout::windowModeSettled);
    connect(m_mini, &MiniMode::togglePomoSeq, this, &MainLayout::toggleShowPomoSeq);

    // Pages are built when first opened, so start-up pays only for the first one.
    m_pageFactories.insert(QStringLiteral("/"), [this] {
        auto* home = new HomeView(m_context, std::make_unique<HomePage>(m_context), this);
        connect(home, &HomeView::linkRequested, this, &MainLayout::linkRequested);
        return home;
    });
    m_pageFactories.insert(QStringLiteral("/help"), [this] {
        auto* help = new HelpView(m_context.updates(), m_context.settings(),
                                  HelpView::Links::fromBuild(), this);
        connect(help, &HelpView::linkRequested, this, &MainLayout::linkRequested);
        return help;
    });
    m_pageFactories.insert(QStringLiteral("/search"), [this] {
        auto* search = new SearchView(m_context.store(), this);
        connect(search, &SearchView::linkRequested, this, &MainLayout::linkRequested);
        return search;
    });
    // m_reviewCharts is read when the page is built, and the page is then kept, so a chart factory
    // set later has no effect on it.
    m_pageFactories.insert(QStringLiteral("/review"), [this] {
        return new ReviewView(m_context.store(), m_context.tags(), m_context.clock(),
                              m_reviewCharts, this);
    });
    m_pageFactories.insert(QStringLiteral("/statistics"),
                           [this] { return new StatisticView(m_context.statistics(), this); });
    m_pageFactories.insert(QStringLiteral("/settings"), [this] {
        auto* settings = new SettingView(m_context.settings(), this);
        // After the durations and the reminders.
        settings->insertCard(new CalendarSettings(m_context.calendars(), m_context.settings()), 2);
        connect(settings, &SettingView::statisticsRequested, this,
                [this] { openPath(QStringLiteral("/statistics")); });
        return settings;
    });

    m_floatingView = new PomodoroView(context, false);
    m_floatingView->setObjectName(QStringLiteral("floatingTimer"));
    // The panel is a child of the content area, not of the page stack, so it floats over whichever
    // page is current.
    m_floating = new DraggablePanel(m_floatingView, m_content);
    m_floating->setObjectName(QStringLiteral("floatingPanel"));
    m_mini->trackPanel(*m_floatingView);
    connect(m_floatingView, &PomodoroView::togglePomoSeq, this, &MainLayout::toggleShowPomoSeq);

    // refreshViewButtons draws on three sources: the settings, the UiStore flags and the timer.
    // Each has its connection here; a further source would need one too, or the buttons would go
    // stale. The floating panel depends on the settings alone, apart from mini mode.
    connect(&context.settings(), &SettingsStore::layoutChanged, this, [this] {
        refreshViewButtons();
        refreshFloatingPanel();
    });
    connect(&context.uiStore(), &UiStore::changed, this, &MainLayout::refreshViewButtons);
    connect(&context.timer(), &TimerEngine::changed, this, &MainLayout::refreshViewButtons);

    // The keyboard's way to everything the window's buttons do.
    for (const shortcuts::Entry& entry : shortcuts::all()) {
        auto* shortcut = new QShortcut(QKeySequence(entry.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The action is captured by value because entry is gone after the loop. The shortcuts
        // belong to this widget, which stays visible in mini mode, so they fire there too and
        // runShortcut has to sort out those that make no sense then.
        connect(shortcut, &QShortcut::activated, this,
                [this, action = entry.action] { runShortcut(action); });
    }

    // Needs the stack, the tabs, the factories and m_mini. The pathChanged emitted here goes out
    // before the creator of this object can connect to it.
    openPath(QStringLiteral("/"));
    refreshViewButtons();
    refreshFloatingPanel();
}

MainLayout::~MainLayout() = default;

void MainLayout::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(headerHeight);
    m_header->setAttribute(Qt::WA_StyledBackground);
    // The transparent 2px bottom border reserves the room that the checked tab's coloured line
    // takes, so labels do not move when the page changes. %5 appears twice and is filled by one
    // argument. The colours are fixed once the string is built.
    m_header->setStyleSheet(
        QStringLiteral("#header { background: %1; border-bottom: 1px solid %2; }"
                       "#header QPushButton { border: none; padding: 0 12px; font-weight: bold; "
                       "background: none; color: %3; border-bottom: 2px solid transparent; }"
                       "#header QPushButton:hover { color: %4; }"
                       "#header QPushButton:checked { color: %5; border-bottom: 2px solid %5; }")
            .arg(cssColor(u"--color-background"), cssColor(u"--color-background-light"),
                 cssColor(u"--color-text-primary"),
                 QColor(toQColor(theme::kit().primaryHover)).name(),
                 QColor(toQColor(theme::kit().primary)).name()));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    const struct
    {
        QString label;
        QString path;
    } entries[] = {{tr("首页"), QStringLiteral("/")},
                   {tr("帮助"), QStringLiteral("/help")},
                   {tr("搜索"), QStringLiteral("/search")},
                   {tr("回顾"), QStringLiteral("/review")}};
    for (const auto& entry : entries) {
        auto* button = new PageTab(entry.label, m_header);
        button->setObjectName(QStringLiteral("pageTab") + entry.path);
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(headerHeight);
        // openPath sets the check marks of all tabs, so the handler need not touch the button
        // itself.
        connect(button, &QPushButton::clicked, this, [this, path = entry.path] {
            openPath(path);
            refreshViewButtons();
        });
        row->addWidget(button);
        m_menuEntries.insert(entry.path, button);
    }
    row->addStretch();
    for (const ViewButtonEntry& entry : viewButtonEntries) {
        const QString key = QString::fromLatin1(entry.key);
        auto* button = new ViewButton(key, QStringView(entry.icon), tr(entry.tooltip), m_header);
        button->setAccessibleName(tr(entry.tooltip));
        // Only these four panels have a toggle shortcut to show in the tooltip; "ontop" and
        // "pomodoro" keep the plain text. The accessible name stays free of the keys.
        for (const auto& [panel, action] :
             {std::pair{"schedule", shortcuts::Action::ToggleSchedule},
              std::pair{"today", shortcuts::Action::ToggleToday},
              std::pair{"task", shortcuts::Action::ToggleTask},
              std::pair{"activity", shortcuts::Action::ToggleActivity}}) {
            if (key == QLatin1String(panel)) {
                button->setToolTip(shortcuts::withKeys(tr(entry.tooltip), action));
            }
        }
        // For "ontop" this is the final state, since refreshViewButtons skips buttons without a
        // panel. The others get their background from there.
        button->setLightBackground(key == u"ontop");
        connect(button, &QToolButton::clicked, this, [this, key] { onViewButton(key); });
        row->addWidget(button);
        row->addSpacing(2);
        m_viewButtons.insert(key, button);
    }
    // Where a desktop user looks for the settings: the gear at the far right.
    m_settingsButton =
        new ViewButton(QStringLiteral("settings"), u"settings_24_regular",
                       shortcuts::withKeys(tr("设置"), shortcuts::Action::Settings), m_header);
    m_settingsButton->setAccessibleName(tr("设置"));
    m_settingsButton->setLightBackground(true);
    connect(m_settingsButton, &QToolButton::clicked, this,
            [this] { openPath(QStringLiteral("/settings")); });
    row->addSpacing(6);
    row->addWidget(m_settingsButton);
}

// Returns the cached page, or builds and caches it on first use; null means that no factory knows
// the path. The path must already be normalized, as the lookup is exact.
QWidget* MainLayout::page(const QString& path)
{
    QWidget* existing = m_pagesByPath.value(path);
    if (existing || !m_pageFactories.contains(path)) {
        return existing;
    }
    QWidget* built = m_pageFactories.value(path)();
    // The stack becomes the parent and so the owner of the page, replacing the parent given by the
    // factory.
    m_pages->addWidget(built);
    m_pagesByPath.insert(path, built);
    return built;
}

// " help/ " is trimmed to "help/", gets a slash in front and loses the one at the end: "/help". An
// empty path becomes "/", which the size check keeps from being chopped to nothing. Only one
// trailing slash goes, so "help//" ends as "/help/" and matches no page.
QString MainLayout::normalizedPath(const QString& path)
{
    QString normalized = path.trimmed();
    if (!normalized.startsWith(u'/')) {
        normalized.prepend(u'/');
    }
    if (normalized.size() > 1 && normalized.endsWith(u'/')) {
        normalized.chop(1);
    }
    return normalized;
}

// Returns false only if no page has the path. In mini mode true means that the request was
// accepted; the page itself opens when MiniMode emits left.
bool MainLayout::openPath(const QString& path)
{
    // Asked for from the tray while the window is the mini timer: the window
    // comes back first and then shows the page.
    if (isMiniMode()) {
        // The query is cut off just for this check, so an unknown page does not end mini mode. The
        // whole path is stored, before exitMiniMode, so that the handler of left finds it with its
        // query.
        if (!m_pageFactories.contains(normalizedPath(path.section(u'?', 0, 0)))) {
            qCWarning(lcMini).noquote() << "No page at" << path;
            return false;
        }
        m_pathAfterMini = path;
        exitMiniMode();
        return true;
    }
    // "search?q=words" opens the search page with the words searched.
    if (const qsizetype mark = path.indexOf(u'?'); mark >= 0) {
        // The part before the mark holds no further "?", so this recurses once at most. For
        // "search?q=green%20tea" it opens "search", then puts "green tea" in the field. A query on
        // another page, or without q, is ignored and the page still opens.
        if (!openPath(path.left(mark))) {
            return false;
        }
        const QUrlQuery query(path.mid(mark + 1));
        auto* search = qobject_cast<SearchView*>(currentPage());
        if (search && query.hasQueryItem(QStringLiteral("q"))) {
            search->field().setText(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded));
        }
        return true;
    }
    const QString normalized = normalizedPath(path);
    QWidget* target = page(normalized);
    if (!target) {
        qCWarning(lcMini).noquote() << "No page at" << path;
        return false;
    }
    // Done before the early return below, because a checkable button flips its own state when
    // clicked, so a click on the open page's tab must be corrected too. "/settings" and
    // "/statistics" have no tab and leave them all unchecked.
    for (auto it = m_menuEntries.cbegin(); it != m_menuEntries.cend(); ++it) {
        it.value()->setChecked(it.key() == normalized);
    }
    if (normalized == m_currentPath) {
        return true;
    }
    // The home page gives up its lists when left; coming back reads them again.
    if (m_currentPath == u"/") {
        // take() drops the page from the cache, so page() builds a new one next time. removeWidget
        // does not delete it, hence deleteLater, which waits for the event loop and lets a handler
        // of the old page that is still running finish.
        if (QWidget* home = m_pagesByPath.take(m_currentPath)) {
            m_pages->removeWidget(home);
            home->deleteLater();
        }
    }
    // Set before the signal, so that a slot calling openPath again already sees the new path.
    m_currentPath = normalized;
    m_pages->setCurrentWidget(target);
    Q_EMIT pathChanged(normalized);
    return true;
}

// Null while the stack is empty; the callers pass it to qobject_cast, which accepts null.
QWidget* MainLayout::currentPage() const
{
    return m_pages->currentWidget();
}

void MainLayout::refreshViewButtons()
{
    const Settings settings = m_context.settings().settings();
    const UiStore& flags = m_context.uiStore();
    const bool timerActive = m_context.timer().isActive();
    for (ViewButton* button : std::as_const(m_viewButtons)) {
        // Used without a null check: only buttons made from the table may be in m_viewButtons.
        const ViewButtonEntry* entry = entryFor(button->key());
        if (!entry->panel) {
            continue;
        }
        button->setOn(settings.showsPanel(*entry->panel));
        button->setLightBackground(!flags.panelFlag(button->key()));
        // Only the look changes while the timer is active; onViewButton does not ask about the
        // timer.
        button->setLooksDisabled(button->key() == u"pomodoro" && timerActive);
    }
}

// The mini mode check matters because layoutChanged can arrive while the window is the mini timer,
// and the panel must not reappear then.
void MainLayout::refreshFloatingPanel()
{
    const bool show =
        !isMiniMode() && m_context.settings().settings().showsPanel(Settings::Panel::Pomodoro);
    m_floating->setVisible(show);
}

// A row without a panel, which is only "ontop", switches to mini mode. For the others the stored
// setting is flipped, shown to hidden or back, and no widget is touched here.
void MainLayout::onViewButton(const QString& key)
{
    const ViewButtonEntry* entry = entryFor(key);
    if (!entry) {
        return;
    }
    if (!entry->panel) {
        enterMiniMode();
        return;
    }
    SettingsStore& settings = m_context.settings();
    settings.set(&Settings::setPanelShown, *entry->panel,
                 !settings.settings().showsPanel(*entry->panel));
}

// home is null unless the home page is current, so the day and new-row keys do nothing elsewhere.
// Timer actions and panel toggles work in mini mode too; a toggle then changes the setting, and
// the floating panel follows once the mode is left.
void MainLayout::runShortcut(shortcuts::Action action)
{
    using shortcuts::Action;
    TimerButtons buttons(m_context.timer(), m_context.settings(), m_context.statistics());
    auto* home = qobject_cast<HomeView*>(currentPage());
    switch (action) {
    case Action::StartOrSquash:
        buttons.pressWork();
        return;
    case Action::Break:
        buttons.startBreak();
        return;
    case Action::Stop:
        buttons.stop();
        return;
    case Action::PreviousDay:
    case Action::NextDay:
    case Action::Today:
    case Action::NewTodo:
    case Action::NewAppointment:
        // The stack is merely hidden in mini mode and may still hold the home page as current, so
        // checking home alone would let keys change a page nobody sees.
        if (home && !isMiniMode()) {
            home->runShortcut(action);
        }
        return;
    case Action::Search:
        // Without this check openPath would take the key as a request to leave mini mode. Outside
        // it the page switches at once, so currentPage() below is already the search page.
        if (!isMiniMode()) {
            openPath(QStringLiteral("/search"));
            if (auto* search = qobject_cast<SearchView*>(currentPage())) {
                search->focusField();
            }
        }
        return;
    case Action::ToggleSchedule:
        onViewButton(QStringLiteral("schedule"));
        return;
    case Action::ToggleToday:
        onViewButton(QStringLiteral("today"));
        return;
    case Action::ToggleTask:
        onViewButton(QStringLiteral("task"));
        return;
    case Action::ToggleActivity:
        onViewButton(QStringLiteral("activity"));
        return;
    case Action::MiniMode:
        isMiniMode() ? exitMiniMode() : enterMiniMode();
        return;
    case Action::AlwaysOnTop:
        // Not the same as the "ontop" view button, which enters mini mode.
        m_onTop->toggleAlwaysOnTop();
        return;
    case Action::Settings:
        if (!isMiniMode()) {
            openPath(QStringLiteral("/settings"));
        }
        return;
    }
}

// Either timer view can ask for the switch, and both get the one flag kept here, so they agree
// when the window changes mode.
void MainLayout::toggleShowPomoSeq()
{
    m_showPomoSeq = !m_showPomoSeq;
    m_floatingView->setShowPomoSeq(m_showPomoSeq);
    m_mini->setShowPomoSeq(m_showPomoSeq);
}

// MiniMode holds the state; there is no second flag here that could drift from it.
bool MainLayout::isMiniMode() const
{
    return m_mini->isActive();
}

// The header, content and panel are changed by the handlers connected in the constructor, not
// here, so they also follow a switch that MiniMode starts itself.
void MainLayout::enterMiniMode()
{
    m_mini->enter();
}

void MainLayout::exitMiniMode()
{
    m_mini->exit();
}

// Paints the area behind the children, which shows when header and content are hidden. The colour
// is looked up at each paint.
void MainLayout::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColor(u"--color-background"));
}

} // namespace hourbloom::ui
