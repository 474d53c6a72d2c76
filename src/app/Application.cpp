#include "app/Application.h"

#include "EmbeddedResources.h"
#include "app/ChartModule.h"
#include "app/ContextBuilder.h"
#include "app/DamagedStoreDialog.h"
#include "app/DbusNotifier.h"
#include "app/DesktopSchemeProbe.h"
#include "app/LanguageSetup.h"
#include "app/LazyAudioOutput.h"
#include "app/LinkOpener.h"
#include "app/NetworkUpdateHost.h"
#include "app/QtWindowOperations.h"
#include "app/SingleInstance.h"
#include "app/StartupOptions.h"
#include "core/activities/TagStore.h"
#include "core/common/AppIdentity.h"
#include "core/common/Clock.h"
#include "core/common/SchemeChoice.h"
#include "core/shell/AppContext.h"
#include "core/store/AutoBackup.h"
#include "core/store/DataBackup.h"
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
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <cstdio>
#include <system_error>
#include <thread>

namespace hourbloom {

namespace {

void printError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int runDataCommand(AppContext& context, const StartupOptions& options)
{
    if (!options.exportPath.isEmpty()) {
        qsizetype keyCount = 0;
        const StoreResult exported =
            backup::exportData(context.store(), options.exportPath, &keyCount);
        if (!exported) {
            printError(QStringLiteral("hourbloom: export failed: %1").arg(exported.error));
            return 1;
        }
        std::printf("Exported %lld keys to %s\n", qlonglong(keyCount),
                    qPrintable(options.exportPath));
        return 0;
    }
    const QString backups =
        QDir(KeyValueStore::defaultDirectory()).filePath(QStringLiteral("backups"));
    const backup::ImportOutcome imported =
        backup::importData(context.store(), options.importPath, backups, context.clock());
    if (!imported.result) {
        printError(QStringLiteral("hourbloom: import refused, nothing was changed: %1")
                       .arg(imported.result.error));
        return 1;
    }
    std::printf("Imported %lld keys from %s; the data before the import is kept in %s\n",
                qlonglong(imported.keyCount), qPrintable(options.importPath),
                qPrintable(imported.previousContentsPath));
    return 0;
}

// Takes the data for this process. When another process has it, says why
// and gives the exit code; -1 when this process may go on.
int claimTheData(SingleInstance& instance, const StartupOptions& options)
{
    QString error;
    switch (instance.claim(&error)) {
    case SingleInstance::Claim::Taken:
        return -1;
    case SingleInstance::Claim::Failed:
        printError(QStringLiteral("hourbloom: %1").arg(error));
        return Application::exitStartupFailure;
    case SingleInstance::Claim::HeldByOther:
        break;
    }
    if (!options.importPath.isEmpty()) {
        printError(QStringLiteral("hourbloom: import refused, nothing was changed: Hourbloom is "
                                  "running; close it, then import again"));
        return 1;
    }
    if (!options.screenshotPath.isEmpty() || options.exitAfterFirstFrame) {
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

} // namespace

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
    initEmbeddedResources();
    // The system's language until the settings are read: a damaged store is
    // reported before they can be.
    LanguageSetup languages;
    DesktopSchemeProbe desktopScheme;
    if (window) {
        languages.apply(QString(language::followSystem));
        desktopScheme.start();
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

    // Only one process writes the data: a window, or an import. An export
    // reads one consistent snapshot and runs beside them.
    std::unique_ptr<SingleInstance> instance;
    if (options.exportPath.isEmpty()) {
        instance = std::make_unique<SingleInstance>(KeyValueStore::defaultDirectory());
        if (const int refused = claimTheData(*instance, options); refused >= 0) {
            return refused;
        }
    }

    std::unique_ptr<AppContext> context;
    QString error;
    ContextBuilder::Outcome built =
        ContextBuilder::build(KeyValueStore::defaultPath(), &context, &error);
    // A damaged store, started from the desktop: say so in a window and offer
    // what can be done, rather than end without a word.
    if (built == ContextBuilder::Outcome::BuildFailed && window &&
        options.screenshotPath.isEmpty() && !options.exitAfterFirstFrame &&
        recovery::looksDamaged(error) &&
        DamagedStoreDialog::recover(KeyValueStore::defaultPath(), error)) {
        built = ContextBuilder::build(KeyValueStore::defaultPath(), &context, &error);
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
        return exitStartupFailure;
    }

    if (!options.needsWindow()) {
        return runDataCommand(*context, options);
    }

    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::identifier));
    languages.apply(context->settings().settings().language());
    context->setAudioOutput(std::make_unique<LazyAudioOutput>());
    context->setUpdateHost(std::make_unique<NetworkUpdateHost>(UpdateConfig::fromBuild()));
    DbusNotifier desktop;
    const PeriodNotices notices(context->timer(), context->settings(), desktop);
    // The settings record is read, completed and written back at start; a user
    // who deleted every tag finds the six defaults again.
    context->settings();
    context->tags();

    // The look is chosen once, before the first widget.
    const QString schemeChoice = context->settings().settings().theme();
    std::optional<bool> desktopDark;
    if (schemeChoice == theme::followSystem) {
        desktopDark = desktopScheme.prefersDark();
        if (!desktopDark) {
            desktopDark = ui::platformPrefersDark();
        }
    }
    theme::setScheme(theme::resolveScheme(schemeChoice, desktopDark));
    ui::applyKitStyle(static_cast<QApplication&>(*app));
    ChartModule charts; // outlives the window and the charts it makes
    ui::MainWindow mainWindow(
        *context, [](QWidget& widget) { return std::make_unique<QtWindowOperations>(widget); });
    mainWindow.mainLayout().setReviewChartFactory(charts.factory());
    if (!options.route.isEmpty() && !mainWindow.mainLayout().openPath(options.route)) {
        printError(QStringLiteral("hourbloom: there is no page at %1").arg(options.route));
        return 2;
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
    QObject::connect(instance.get(), &SingleInstance::raiseRequested, &mainWindow, [&mainWindow] {
        if (mainWindow.isMinimized()) {
            mainWindow.showNormal();
        }
        mainWindow.show();
        mainWindow.raise();
        mainWindow.activateWindow();
    });
    if (QString listenError; !instance->listen(&listenError)) {
        // Only a second start's request to come forward is lost.
        printError(QStringLiteral("hourbloom: %1").arg(listenError));
    }
    // In the tray where the desktop has one (not for a screenshot or a measurement).
    std::unique_ptr<ui::TrayIcon> tray;
    if (options.screenshotPath.isEmpty() && !options.exitAfterFirstFrame &&
        ui::QtTrayPort::available()) {
        tray = std::make_unique<ui::TrayIcon>(
            context->timer(), context->settings(), context->statistics(), mainWindow,
            mainWindow.mainLayout(), std::make_unique<ui::QtTrayPort>());
        mainWindow.setCloseGuard([&tray] { return tray->keepRunningOnClose(); });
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
    if (options.screenshotPath.isEmpty() && !options.exitAfterFirstFrame) {
        QObject::connect(
            &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
            [&dailyCopy, &clock = context->clock()] {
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
    if (!options.screenshotPath.isEmpty() || options.exitAfterFirstFrame) {
        QObject::connect(
            &mainWindow, &ui::MainWindow::firstFramePainted, &mainWindow,
            [&] {
                // Let the first frame finish before grabbing or leaving.
                QTimer::singleShot(0, &mainWindow, [&] {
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

    const int result = app->exec();
    if (result != 0 && screenshotResult == 0) {
        printError(
            QStringLiteral("hourbloom: running the application failed (exit code %1)").arg(result));
    }
    return result;
}

} // namespace hourbloom
