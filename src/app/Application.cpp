#include "app/Application.h"

#include "EmbeddedResources.h"
#include "app/CalendarRefresh.h"
#include "app/ChartModule.h"
#include "app/ContextBuilder.h"
#include "app/DamageWatch.h"
#include "app/DamagedStoreDialog.h"
#include "app/DataCommands.h"
#include "app/DbusNotifier.h"
#include "app/DesktopBus.h"
#include "app/DesktopSchemeProbe.h"
#include "app/LanguageSetup.h"
#include "app/LazyAudioOutput.h"
#include "app/LinkOpener.h"
#include "app/NetworkUpdateHost.h"
#include "app/QtWindowOperations.h"
#include "app/RemoteCommands.h"
#include "app/SessionIdle.h"
#include "app/SingleInstance.h"
#include "app/StartupOptions.h"
#include "app/StoreDialogs.h"
#include "app/Terminal.h"
#include "app/TimerShortcuts.h"
#include "core/activities/TagStore.h"
#include "core/calendar/CalendarStore.h"
#include "core/common/AppIdentity.h"
#include "core/common/Clock.h"
#include "core/common/SchemeChoice.h"
#include "core/shell/AppContext.h"
#include "core/shell/AwayWatch.h"
#include "core/shell/TimerRemote.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SettingsStore.h"
#include "core/store/StoreRecovery.h"
#include "core/timer/AudioOutput.h"
#include "core/timer/PeriodNotices.h"
#include "ui/kit/KitStyle.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QLoggingCategory>
#include <QPicture>
#include <QScopeGuard>
#include <QTimer>
#include <cstdio>
#include <system_error>
#include <thread>

namespace hourbloom {

namespace {

Q_LOGGING_CATEGORY(lcLook, "hourbloom.look")

// The window closed to recover the damaged store it was reading.
constexpr int exitToRecover = -27;
// The window closed to open again in the look the desktop now asks for.
constexpr int exitToRestyle = -28;

using terminal::printError;

// Hours, days or minutes, in the largest whole unit, for a line on the terminal.
QString ageText(qint64 ms)
{
    const qint64 minutes = qMax<qint64>(0, ms / 60'000);
    if (minutes >= 48 * 60) {
        return QStringLiteral("%1 days").arg(minutes / (24 * 60));
    }
    if (minutes >= 120) {
        return QStringLiteral("%1 hours").arg(minutes / 60);
    }
    return QStringLiteral("%1 min").arg(minutes);
}

// The lock names another machine: open only when the user says its Hourbloom
// no longer writes this folder. -1 when this process may go on.
int claimFromOtherHost(SingleInstance& instance, const StartupOptions& options, bool fromDesktop,
                       const Clock& clock)
{
    const std::optional<SingleInstance::Holder> holder = instance.holder();
    const QString host = holder ? holder->host : QString();
    const QDateTime written = holder ? holder->written : QDateTime();
    const QString folder = KeyValueStore::defaultDirectory();
    const bool open =
        options.forceUnlock ||
        (fromDesktop && StoreDialogs::openLockedElsewhere(folder, host, written, clock.nowMs()));
    if (!open) {
        printError(QStringLiteral("hourbloom: the data in %1 is locked by Hourbloom on another "
                                  "machine, \"%2\" (process %3), since %4 (%5 ago). If it no "
                                  "longer runs there with this folder (restored from a backup, "
                                  "or moved), start again with --force-unlock; two machines "
                                  "writing the same data overwrite each other.")
                       .arg(folder, host)
                       .arg(holder ? holder->pid : 0)
                       .arg(written.toString(Qt::ISODate),
                            ageText(clock.nowMs() - written.toMSecsSinceEpoch())));
        return 1;
    }
    QString error;
    if (!instance.takeOver(&error)) {
        printError(QStringLiteral("hourbloom: %1").arg(error));
        if (fromDesktop) {
            StoreDialogs::cannotOpen(folder, error);
        }
        return Application::exitStartupFailure;
    }
    printError(QStringLiteral("hourbloom: opening the data that Hourbloom on \"%1\" locked, "
                              "as asked")
                   .arg(host));
    return -1;
}

// Takes the data for this process. When another process has it, says why
// and gives the exit code; -1 when this process may go on.
int claimTheData(SingleInstance& instance, const StartupOptions& options, bool fromDesktop,
                 const Clock& clock)
{
    QString error;
    switch (instance.claim(&error)) {
    case SingleInstance::Claim::Taken:
        return -1;
    case SingleInstance::Claim::Failed:
        printError(QStringLiteral("hourbloom: %1").arg(error));
        if (fromDesktop) {
            StoreDialogs::cannotOpen(KeyValueStore::defaultDirectory(), error);
        }
        return Application::exitStartupFailure;
    case SingleInstance::Claim::HeldByOtherHost:
        return claimFromOtherHost(instance, options, fromDesktop, clock);
    case SingleInstance::Claim::HeldByOther:
        break;
    }
    if (!options.importPath.isEmpty()) {
        printError(QStringLiteral("hourbloom: import refused, nothing was changed: Hourbloom is "
                                  "running; close it, then import again"));
        return 1;
    }
    if (!options.calendarAction.isEmpty()) {
        printError(QStringLiteral("hourbloom: nothing was changed: Hourbloom is running; change "
                                  "its calendars in its settings, or close it first"));
        return 1;
    }
    if (options.leavesAfterFirstFrame()) {
        printError(QStringLiteral("hourbloom: Hourbloom is already running with this data"));
        return 1;
    }
    if (!instance.askToRaise()) {
        printError(QStringLiteral("hourbloom: Hourbloom is already running but does not answer"));
        return 1;
    }
    std::printf("Hourbloom is already running; its window is brought to the front.\n");
    return 0;
}

// The window's drawing as painter commands, with the size it was drawn at.
bool recordPicture(QWidget& window, const QString& path)
{
    QPicture picture;
    picture.setBoundingRect(window.rect());
    window.render(&picture);
    return picture.save(path);
}

// Saves in the log that SQLite could not replay were kept in a copy of it.
void tellLogDamage(const KeyValueStore& store, bool fromDesktop)
{
    const std::optional<storecheck::LogDamage>& damage = store.logDamage();
    if (!damage) {
        return;
    }
    printError(QStringLiteral("hourbloom: %1 saves in the log of %2 come after a part that "
                              "cannot be read and are left out; the whole log is kept in %3")
                   .arg(damage->lostCommits)
                   .arg(store.path(), damage->copy));
    if (fromDesktop) {
        StoreDialogs::logDamaged(damage->copy, damage->lostCommits);
    }
}

// The window on the opened data, until it is closed. `damage` says why when
// it closes to recover a damaged store (exitToRecover).
int runWindow(QApplication& app, AppContext& context, SingleInstance& instance,
              const StartupOptions& options, LanguageSetup& languages,
              DesktopSchemeProbe& desktopScheme, bool platformDark,
              std::optional<bool>& desktopSeen, bool fromDesktop, QString* damage)
{
    // Reads that fail for damage, from here on: the window closes, and the
    // same recovery as at start is offered.
    DamageWatch damageWatch(context.storeHealth(), [fromDesktop](const QString& error) {
        return fromDesktop && StoreDialogs::askToRecover(error);
    });
    QObject::connect(&damageWatch, &DamageWatch::recoverNow, &damageWatch,
                     [damage](const QString& error) {
                         *damage = error;
                         QCoreApplication::exit(exitToRecover);
                     });
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::identifier));
    languages.apply(context.settings().settings().language());
    DbusNotifier desktop;
    const PeriodNotices notices(context.timer(), context.settings(), desktop,
                                &context.periodTodo());
    // The settings record is read, completed and written back at start; a user
    // who deleted every tag finds the six defaults again.
    context.settings();
    context.tags();

    // The look is chosen once, before the first widget. Following the
    // desktop, the window paints with the look the desktop last asked for and
    // never waits for its settings service, which is slowest just as a
    // session starts; only a first start, which never heard it, asks and waits.
    const QString schemeChoice = context.settings().settings().theme();
    std::optional<bool> desktopDark;
    if (schemeChoice == theme::followSystem) {
        desktopDark = desktopSeen ? desktopSeen : context.settings().settings().lastDesktopDark();
        if (!desktopDark) {
            desktopDark = desktopScheme.prefersDark();
        }
        if (!desktopDark) {
            desktopDark = platformDark;
        }
    }
    const theme::Scheme scheme = theme::resolveScheme(schemeChoice, desktopDark);
    theme::setScheme(scheme);
    ui::applyKitStyle(app);
    ChartModule charts; // outlives the window and the charts it makes
    if (!options.screenshotPath.isEmpty()) {
        // A picture shows the calendars' meetings, which a window reads after its first frame.
        context.calendars().loadCopies();
    }
    ui::MainWindow mainWindow(
        context, [](QWidget& widget) { return std::make_unique<QtWindowOperations>(widget); });
    mainWindow.mainLayout().setReviewChartFactory(charts.factory());
    if (!options.route.isEmpty() && !mainWindow.mainLayout().openPath(options.route)) {
        printError(QStringLiteral("hourbloom: there is no page at %1").arg(options.route));
        return 2;
    }
    if (options.windowSize) {
        mainWindow.resize(*options.windowSize);
    }
    mainWindow.operations().center();
    // Links leave the app only through the opener, which takes web, mail and phone addresses.
    const LinkOpener links;
    QObject::connect(&mainWindow, &ui::MainWindow::linkRequested, &mainWindow,
                     [links](const QUrl& url) {
                         if (!links.open(url)) {
                             printError(QStringLiteral("hourbloom: the link %1 is not opened")
                                            .arg(url.toDisplayString()));
                         }
                     });
    const auto raise = [&mainWindow] {
        if (mainWindow.isMinimized()) {
            mainWindow.showNormal();
        }
        mainWindow.show();
        mainWindow.raise();
        mainWindow.activateWindow();
    };
    QObject::connect(&instance, &SingleInstance::raiseRequested, &mainWindow, raise);
    // Driven from the desktop: panels, scripts, the command line, a launcher.
    // Taking the name is a round trip to the bus, so it waits for the first frame.
    std::unique_ptr<TimerRemote> remote;
    std::unique_ptr<DesktopBus> bus;
    std::unique_ptr<TimerShortcuts> globalKeys;
    std::unique_ptr<SessionIdle> sessionIdle;
    std::unique_ptr<CalendarRefresh> calendarRefresh;
    if (!options.leavesAfterFirstFrame()) {
        QObject::connect(
            &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
            [&remote, &bus, &globalKeys, &sessionIdle, &calendarRefresh, &context, raise] {
                // The calendars' kept copies are read aside; the refresh
                // starts once they are in, so it can ask for changes only.
                CalendarStore& calendars = context.calendars();
                calendarRefresh = std::make_unique<CalendarRefresh>(calendars, context.clock(),
                                                                    CalendarRefresh::Options{});
                QObject::connect(&calendars, &CalendarStore::copiesLoaded, calendarRefresh.get(),
                                 &CalendarRefresh::start, Qt::SingleShotConnection);
                calendars.loadCopiesAside();
                // Time away during a work period, as the desktop tells it
                // (logind's hints are only read, on the system bus).
                sessionIdle = std::make_unique<SessionIdle>(
                    context.awayWatch(), QDBusConnection::sessionBus(),
                    QDBusConnection::systemBus(), AwayWatch::pollMs);
                sessionIdle->start();
                remote = std::make_unique<TimerRemote>(context);
                bus = std::make_unique<DesktopBus>(*remote, raise);
                QString busError;
                switch (bus->publish(&busError)) {
                case DesktopBus::Published::Yes:
                    // The timer's keys from anywhere on the desktop, for the
                    // one window that owns the name.
                    globalKeys =
                        std::make_unique<TimerShortcuts>(*remote, QDBusConnection::sessionBus());
                    break;
                case DesktopBus::Published::NoBus:
                    break;
                case DesktopBus::Published::NameTaken:
                case DesktopBus::Published::Failed:
                    printError(
                        QStringLiteral("hourbloom: not on the session bus: %1").arg(busError));
                    break;
                }
            },
            Qt::SingleShotConnection);
    }
    if (QString listenError; !instance.listen(&listenError)) {
        // Only a second start's request to come forward is lost.
        printError(QStringLiteral("hourbloom: %1").arg(listenError));
    }
    // In the tray where the desktop has one (not for a screenshot or a measurement).
    std::unique_ptr<ui::TrayIcon> tray;
    if (!options.leavesAfterFirstFrame() && ui::QtTrayPort::available()) {
        tray = std::make_unique<ui::TrayIcon>(
            context.timer(), context.settings(), context.statistics(), mainWindow,
            mainWindow.mainLayout(), std::make_unique<ui::QtTrayPort>());
        mainWindow.setCloseGuard([&tray] { return tray->keepRunningOnClose(); });
    }
    // The desktop's answer, once in: kept for the next start, and when it
    // asks for another look than the one shown, the window is built again in it.
    if (!options.leavesAfterFirstFrame()) {
        desktopScheme.whenAnswered(&mainWindow, [&](std::optional<bool> answer) {
            // Only the settings service is remembered: it is what a start
            // would have to wait for.
            if (answer != context.settings().settings().lastDesktopDark()) {
                context.settings().set(&Settings::setLastDesktopDark, answer);
            }
            desktopSeen = answer ? answer : std::optional<bool>(platformDark);
            if (schemeChoice == theme::followSystem &&
                theme::resolveScheme(schemeChoice, desktopSeen) != scheme) {
                qCInfo(lcLook, "The desktop now prefers a %s look; the window opens again in it",
                       *desktopSeen ? "dark" : "light");
                QCoreApplication::exit(exitToRestyle);
            }
        });
    }
    // The window icon needs the SVG icon plugin; it can wait for the first frame.
    QObject::connect(
        &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
        [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/hourbloom.svg"))); },
        Qt::SingleShotConnection);
    mainWindow.show();

    // Once a day, after the first frame and on a thread of its own: a copy of
    // the store beside it, read through its own connection.
    std::thread dailyCopy;
    const auto joinDailyCopy = qScopeGuard([&dailyCopy] {
        if (dailyCopy.joinable()) {
            dailyCopy.join();
        }
    });
    if (!options.leavesAfterFirstFrame()) {
        QObject::connect(
            &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
            [&dailyCopy, &clock = context.clock()] {
                try {
                    dailyCopy = std::thread([&clock] {
                        const QString backups = QDir(KeyValueStore::defaultDirectory())
                                                    .filePath(QStringLiteral("backups"));
                        if (const StoreResult made = autobackup::dailyBackup(
                                KeyValueStore::defaultPath(), backups, clock);
                            !made) {
                            printError(QStringLiteral("hourbloom: the daily copy of the data "
                                                      "was not made: %1")
                                           .arg(made.error));
                        }
                    });
                } catch (const std::system_error&) {
                    printError(QStringLiteral("hourbloom: the daily copy of the data was not "
                                              "made: no thread"));
                }
            },
            Qt::SingleShotConnection);
    }

    int screenshotResult = 0;
    if (options.leavesAfterFirstFrame()) {
        QObject::connect(
            &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
            [&] {
                // Let the first frame finish before grabbing or leaving.
                QTimer::singleShot(0, &mainWindow, [&] {
                    if (!options.firstFramePicture.isEmpty() &&
                        !recordPicture(mainWindow, options.firstFramePicture)) {
                        printError(QStringLiteral("hourbloom: cannot write the picture %1")
                                       .arg(options.firstFramePicture));
                        screenshotResult = 1;
                    }
                    if (!options.screenshotPath.isEmpty() &&
                        !mainWindow.grab().save(options.screenshotPath, "PNG")) {
                        printError(QStringLiteral("hourbloom: cannot write the "
                                                  "screenshot %1")
                                       .arg(options.screenshotPath));
                        screenshotResult = 1;
                    }
                    QCoreApplication::exit(screenshotResult);
                });
            },
            Qt::SingleShotConnection);
    }

    const int result = app.exec();
    if (result != 0 && result != exitToRecover && result != exitToRestyle &&
        screenshotResult == 0) {
        printError(
            QStringLiteral("hourbloom: running the application failed (exit code %1)").arg(result));
    }
    return result;
}

} // namespace

void Application::sendFramesPlainly()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    }
}

int Application::run(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(identity::productName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(identity::version));
    const bool window = StartupOptions::rawArgumentsNeedWindow(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (window) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const StartupOptions options = StartupOptions::parse(*app);
    if (!options.error.isEmpty()) {
        printError(options.error);
        return 2;
    }
    // A command for the running window needs neither the data nor a display.
    if (!options.command.isEmpty()) {
        return remotecommands::run(options);
    }
    initEmbeddedResources();
    // The system's language until the settings are read: a damaged store is
    // reported before they can be.
    LanguageSetup languages;
    DesktopSchemeProbe desktopScheme;
    // Read before the app's own colours replace the platform's.
    bool platformDark = false;
    if (window) {
        languages.apply(QString(language::followSystem));
        desktopScheme.start();
        platformDark = ui::platformPrefersDark();
    }
    // Listing the system's fonts is the longest single step of a start; it
    // runs beside the opening of the data and the building of the window,
    // which wait for it only when they first measure text.
    std::thread fontList;
    if (window) {
        try {
            fontList = std::thread([] { QFontDatabase::families(); });
        } catch (const std::system_error&) {
            // No thread: the window reads the list itself.
        }
    }
    const auto joinFontList = qScopeGuard([&fontList] {
        if (fontList.joinable()) {
            fontList.join();
        }
    });

    const bool fromDesktop = window && !options.leavesAfterFirstFrame();
    if (options.salvage && options.exportPath.isEmpty()) {
        printError(QStringLiteral("hourbloom: --salvage goes with --export-data FILE"));
        return 2;
    }
    // An export reads one consistent snapshot beside a running window, and
    // never writes the store.
    if (!options.exportPath.isEmpty()) {
        return datacommands::exportData(options);
    }
    if (!options.exportIcsPath.isEmpty()) {
        return datacommands::exportIcs(options);
    }
    if (options.calendarAction == u"list") {
        return datacommands::listCalendars(options);
    }

    // Only one process writes the data: a window, or an import.
    const SystemClock clock;
    SingleInstance instance(KeyValueStore::defaultDirectory());
    if (const int refused = claimTheData(instance, options, fromDesktop, clock); refused >= 0) {
        return refused;
    }

    const QString path = KeyValueStore::defaultPath();
    while (true) {
        std::unique_ptr<AppContext> context;
        QString error;
        ContextBuilder::Outcome built = ContextBuilder::build(path, &context, &error);
        // A damaged store, started from the desktop: say so in a window and
        // offer what can be done, rather than end without a word.
        if (built == ContextBuilder::Outcome::BuildFailed && fromDesktop &&
            recovery::looksDamaged(error) && DamagedStoreDialog::recover(path, error, clock)) {
            built = ContextBuilder::build(path, &context, &error);
        }
        switch (built) {
        case ContextBuilder::Outcome::Built:
            break;
        case ContextBuilder::Outcome::ThreadFailed:
            printError(QStringLiteral("unable to create thread with 8MiB stack"));
            return exitStartupFailure;
        case ContextBuilder::Outcome::BuildFailed:
            printError(QStringLiteral("hourbloom: the application context failed during its "
                                      "creation: %1")
                           .arg(error));
            if (fromDesktop && !recovery::looksDamaged(error)) {
                StoreDialogs::cannotOpen(path, error);
            }
            return exitStartupFailure;
        }
        tellLogDamage(context->store(), fromDesktop);
        if (!options.calendarAction.isEmpty()) {
            return datacommands::calendar(*context, options);
        }
        if (!options.needsWindow()) {
            return datacommands::importData(*context, options);
        }
        context->prefetchPlan();
        // Once per opened store: a window built again for another look keeps
        // the sounds and the update service the first one was given.
        context->setAudioOutput(std::make_unique<LazyAudioOutput>());
        context->setUpdateHost(std::make_unique<NetworkUpdateHost>(UpdateConfig::fromBuild()));
        QString damage;
        std::optional<bool> desktopSeen;
        int result = exitToRestyle;
        while (result == exitToRestyle) {
            result =
                runWindow(static_cast<QApplication&>(*app), *context, instance, options, languages,
                          desktopScheme, platformDark, desktopSeen, fromDesktop, &damage);
        }
        if (result != exitToRecover) {
            return result;
        }
        // The window and the store are closed; the file is now only read.
        context.reset();
        if (!DamagedStoreDialog::recover(path, damage, clock)) {
            return exitStartupFailure;
        }
    }
}

} // namespace hourbloom
