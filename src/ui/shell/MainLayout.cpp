#include "ui/shell/MainLayout.h"

#include "core/shell/AppContext.h"
#include "core/shell/UiStore.h"
#include "core/store/SettingsStore.h"
#include "core/timer/TimerButtons.h"
#include "core/timer/TimerEngine.h"
#include "ui/activities/ActivityButtons.h"
#include "ui/activities/ActivityView.h"
#include "ui/common/Shortcuts.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/review/ReviewView.h"
#include "ui/review/SearchView.h"
#include "ui/review/StatisticView.h"
#include "ui/settings/SettingView.h"
#include "ui/shell/AlwaysOnTopControl.h"
#include "ui/shell/DraggablePanel.h"
#include "ui/shell/HelpView.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/PageTab.h"
#include "ui/shell/ViewButton.h"
#include "ui/shell/WindowOperations.h"
#include "ui/timer/PomodoroView.h"
#include "ui/today/TodayHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cmath>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcMini, "hourbloom.ui.mini")

namespace {

struct ViewButtonEntry
{
    const char* key;
    const char16_t* icon;
    const char* tooltip;
    std::optional<Settings::Panel> panel; // the panel it shows and hides; none for "ontop"
};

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

const ViewButtonEntry* entryFor(const QString& key)
{
    for (const ViewButtonEntry& entry : viewButtonEntries) {
        if (key == QLatin1String(entry.key)) {
            return &entry;
        }
    }
    return nullptr;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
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
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(m_content);
    contentLayout->addWidget(m_pages);
    column->addWidget(m_content, 1);

    m_miniArea = new QWidget(this);
    auto* miniLayout = new QVBoxLayout(m_miniArea);
    miniLayout->setContentsMargins(0, 0, 0, 0);
    miniLayout->setAlignment(Qt::AlignCenter);
    m_miniArea->hide();
    column->addWidget(m_miniArea, 1);

    // Pages are built when first opened, so start-up pays only for the first one.
    m_pageFactories.insert(QStringLiteral("/"), [this] {
        auto* home = new HomeView(m_context, this);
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
    m_pageFactories.insert(QStringLiteral("/review"), [this] {
        return new ReviewView(m_context.store(), m_context.tags(), m_context.clock(),
                              m_reviewCharts, this);
    });
    m_pageFactories.insert(QStringLiteral("/statistics"),
                           [this] { return new StatisticView(m_context.statistics(), this); });
    m_pageFactories.insert(QStringLiteral("/settings"),
                           [this] { return new SettingView(m_context.settings(), this); });

    m_floatingView = new PomodoroView(context, false);
    m_floating = new DraggablePanel(m_floatingView, m_content);
    connect(m_floatingView, &PomodoroView::reportSize, this, &MainLayout::onReportSize);
    connect(m_floatingView, &PomodoroView::togglePomoSeq, this, &MainLayout::toggleShowPomoSeq);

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
        connect(shortcut, &QShortcut::activated, this,
                [this, action = entry.action] { runShortcut(action); });
    }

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
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(headerHeight);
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
        for (const auto& [panel, action] :
             {std::pair{"schedule", shortcuts::Action::ToggleSchedule},
              std::pair{"today", shortcuts::Action::ToggleToday},
              std::pair{"task", shortcuts::Action::ToggleTask},
              std::pair{"activity", shortcuts::Action::ToggleActivity}}) {
            if (key == QLatin1String(panel)) {
                button->setToolTip(shortcuts::withKeys(tr(entry.tooltip), action));
            }
        }
        button->setLightBackground(key == u"ontop");
        connect(button, &QToolButton::clicked, this, [this, key] { onViewButton(key); });
        row->addWidget(button);
        row->addSpacing(2);
        m_viewButtons.insert(key, button);
    }
}

QWidget* MainLayout::page(const QString& path)
{
    QWidget* existing = m_pagesByPath.value(path);
    if (existing || !m_pageFactories.contains(path)) {
        return existing;
    }
    QWidget* built = m_pageFactories.value(path)();
    m_pages->addWidget(built);
    m_pagesByPath.insert(path, built);
    return built;
}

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

bool MainLayout::openPath(const QString& path)
{
    // "search?q=words" opens the search page with the words searched.
    if (const qsizetype mark = path.indexOf(u'?'); mark >= 0) {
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
    for (auto it = m_menuEntries.cbegin(); it != m_menuEntries.cend(); ++it) {
        it.value()->setChecked(it.key() == normalized);
    }
    if (normalized == m_currentPath) {
        return true;
    }
    // The home page gives up its lists when left; coming back reads them again.
    if (m_currentPath == u"/") {
        if (QWidget* home = m_pagesByPath.take(m_currentPath)) {
            m_pages->removeWidget(home);
            home->deleteLater();
        }
    }
    m_currentPath = normalized;
    m_pages->setCurrentWidget(target);
    Q_EMIT pathChanged(normalized);
    return true;
}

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
        const ViewButtonEntry* entry = entryFor(button->key());
        if (!entry->panel) {
            continue;
        }
        button->setOn(settings.showsPanel(*entry->panel));
        button->setLightBackground(!flags.panelFlag(button->key()));
        button->setLooksDisabled(button->key() == u"pomodoro" && timerActive);
    }
}

void MainLayout::refreshFloatingPanel()
{
    const bool show =
        !m_miniMode && m_context.settings().settings().showsPanel(Settings::Panel::Pomodoro);
    m_floating->setVisible(show);
}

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
        if (home && !m_miniMode) {
            TodayHeader& header = home->header();
            if (action == Action::PreviousDay) {
                header.previousButton().click();
            } else if (action == Action::NextDay) {
                header.nextButton().click();
            } else {
                Q_EMIT header.navigate(QStringLiteral("today"));
            }
        }
        return;
    case Action::NewTodo:
    case Action::NewAppointment:
        if (home && !m_miniMode) {
            ActivityButtons& sheet = home->activityView().buttons();
            Q_EMIT(action == Action::NewTodo ? sheet.addTodo() : sheet.addAppointment());
        }
        return;
    case Action::Search:
        if (!m_miniMode) {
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
        m_miniMode ? exitMiniMode() : enterMiniMode();
        return;
    case Action::AlwaysOnTop:
        m_onTop->toggleAlwaysOnTop();
        return;
    }
}

void MainLayout::toggleShowPomoSeq()
{
    m_showPomoSeq = !m_showPomoSeq;
    m_floatingView->setShowPomoSeq(m_showPomoSeq);
    if (m_miniView) {
        m_miniView->setShowPomoSeq(m_showPomoSeq);
    }
}

void MainLayout::onReportSize(QSize size)
{
    m_reportedSize = size;
    if (!m_miniMode || !m_onTop->isAlwaysOnTop() || sender() != m_miniView) {
        return;
    }
    // In mini mode the window follows the panel.
    const double factor = miniFactor();
    const QSize target(qRound(size.width() * factor), qRound(size.height() * factor));
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window update to: ") + sizeText(target);
    if (!m_window.setSize(target)) {
        qCWarning(lcMini) << "[mini] Failed to set pomoSeq";
    }
}

double MainLayout::miniFactor() const
{
    return m_context.settings().settings().miniModeRefactor();
}

void MainLayout::enterMiniMode()
{
    if (m_miniMode) {
        return;
    }
    m_miniMode = true;
    m_header->hide();
    m_content->hide();
    m_floating->hide();
    m_miniView = new PomodoroView(m_context, true, m_miniArea);
    m_miniView->setShowPomoSeq(m_showPomoSeq);
    connect(m_miniView, &PomodoroView::reportSize, this, &MainLayout::onReportSize);
    connect(m_miniView, &PomodoroView::togglePomoSeq, this, &MainLayout::toggleShowPomoSeq);
    connect(m_miniView, &PomodoroView::exitMiniMode, this, &MainLayout::exitMiniMode);
    connect(m_miniView, &PomodoroView::dragWindowRequested, this,
            [this] { m_window.startDragging(); });
    m_miniArea->layout()->addWidget(m_miniView);
    m_miniArea->show();
    // Let the screen catch up before the window changes.
    QTimer::singleShot(0, this, &MainLayout::runWindowSwitch);
}

void MainLayout::exitMiniMode()
{
    if (!m_miniMode) {
        return;
    }
    QTimer::singleShot(0, this, &MainLayout::runWindowSwitch);
}

void MainLayout::runWindowSwitch()
{
    if (!m_onTop->toggleAlwaysOnTop()) {
        Q_EMIT windowModeSettled();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (m_onTop->isAlwaysOnTop()) {
            finishEntering();
        } else {
            finishLeaving();
        }
    });
}

void MainLayout::finishEntering()
{
    const double factor = miniFactor();
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Entering mini mode...Set ") +
                                    QString::number(factor);
    // A panel that never reported (hidden since start) is sized as the panel's default.
    const QSize reported =
        m_reportedSize.isEmpty() ? QSize(PomodoroView::reportedWidth, 140) : m_reportedSize;
    const QSize target(qRound(reported.width() * factor), qRound(reported.height() * factor));
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window resized ori: ") + sizeText(reported);
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window resized factor: ") + sizeText(target);
    if (!m_window.setDecorations(false) || !m_window.setSize(target)) {
        qCWarning(lcMini) << "[mini] Failed to set window properties for mini mode:"
                          << "the window refused";
        Q_EMIT windowModeSettled();
        return;
    }
    QTimer::singleShot(50, this, [this, target] {
        calibrate(target);
        if (!m_window.setPosition(miniWindowPosition)) {
            qCWarning(lcMini) << "[mini] Failed to set window properties for mini mode:"
                              << "the window refused";
        }
        Q_EMIT windowModeSettled();
    });
}

void MainLayout::calibrate(QSize target)
{
    const int measured = width();
    if (measured <= 0 || target.width() <= 0) {
        qCWarning(lcMini) << "[mini] Container Ref not found!";
        return;
    }
    const double factor = double(target.width()) / measured;
    if (factor == 1.0) {
        return;
    }
    // Rounded up to two decimals; the small epsilon keeps 1.08 from becoming 1.09.
    const double rounded = std::ceil(factor * 100.0 - 1e-9) / 100.0;
    if (rounded > 0) {
        m_context.settings().set(&Settings::setMiniModeRefactor, rounded);
    }
}

void MainLayout::finishLeaving()
{
    m_miniMode = false;
    qCInfo(lcMini) << "[mini] Exiting mini mode...";
    if (m_miniView) {
        m_miniView->deleteLater();
        m_miniView = nullptr;
    }
    m_miniArea->hide();
    m_header->show();
    m_content->show();
    const double factor = miniFactor();
    const QSize restored(qRound(restoredWindowSize.width() * factor),
                         qRound(restoredWindowSize.height() * factor));
    if (m_window.setDecorations(true) && m_window.setSize(restored) && m_window.center()) {
        qCInfo(lcMini) << "[mini] Window properties restored from mini mode.";
    } else {
        qCWarning(lcMini) << "Failed to restore window properties:"
                          << "the window refused";
    }
    refreshFloatingPanel();
    m_floating->forgetPlace();
    openPath(QStringLiteral("/"));
    Q_EMIT windowModeSettled();
}

void MainLayout::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColor(u"--color-background"));
}

} // namespace hourbloom::ui
