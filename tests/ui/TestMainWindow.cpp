/*
 * Puts the main window on a live platform window and checks how it opens, how it answers size,
 * position and flag requests, and what its alert label says when storage fails. Requests go
 * through a WindowOperations object, and results are read back both from that object and from the
 * widget, so the two views have to agree. The storage tests go through the context instead: a
 * failure is reported to its storeHealth(), or provoked on a faulty disk, and the label must
 * follow without any waiting in between. Those tests build their own context, so the failures they
 * record do not reach the windows of other tests.
 */
#include "ContextFixture.h"
#include "FaultyDisk.h"
#include "FindChild.h"
#include "RealWindowOperations.h"
#include "StoredText.h"
#include "TestMain.h"
#include "app/QtWindowOperations.h"
#include "core/activities/NewActivities.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StoreHealth.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>

using namespace hourbloom;

// The one fixture held here serves all the geometry and painting tests, so anything a test changes
// in that context is still there for the next one.
class TestMainWindow final : public QObject
{
    Q_OBJECT

    ContextFixture m_fixture;

private Q_SLOTS:
    void opensAsConfigured()
    {
        ui::MainWindow window(*m_fixture.context, realOperations);
        QtWindowOperations operations(window);
        // Centring is asked for before show(), so the position has to survive the window being
        // mapped. It is measured only after exposure, when the frame around the window can be
        // known.
        QVERIFY(operations.center());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("main"));
        QCOMPARE(operations.title(), QStringLiteral("Hourbloom"));
        QCOMPARE(operations.size(), QSize(1000, 600));
        QCOMPARE(window.minimumSize(), QSize(220, 140));
        // Stands for "no practical upper limit": Qt's default maximum is 16777215 on each side, so
        // a leftover fixed maximum would fail here.
        QVERIFY(window.maximumSize().width() > 10000);
        QVERIFY(operations.isDecorated());
        QVERIFY(!operations.isAlwaysOnTop());
        QVERIFY(operations.isVisible());
        QVERIFY(!operations.isMaximized());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred, give or take the frame the platform adds.
        QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(window.frameGeometry().center().y() - screen.center().y()) <= 4);
        QVERIFY(!operations.monitors().isEmpty());
    }

    void sizeRequests_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("mini-mode size") << QSize(221, 140) << QSize(221, 140);
        QTest::newRow("below the minimum ends at it") << QSize(100, 50) << QSize(220, 140);
        // Each side is raised to its minimum on its own: 500x10 keeps the width of 500, and only
        // the height becomes 140.
        QTest::newRow("only the height too small") << QSize(500, 10) << QSize(500, 140);
        QTest::newRow("restored normal size") << QSize(950, 600) << QSize(950, 600);
    }
    void sizeRequests()
    {
        QFETCH(QSize, requested);
        ui::MainWindow window(*m_fixture.context, realOperations);
        window.show();
        QtWindowOperations operations(window);
        // A request below the minimum still counts as a success: asking for 100x50 returns true
        // and the window ends at 220x140.
        QVERIFY(operations.setSize(requested));
        QTEST(operations.size(), "expected");
    }

    void flagsAndPosition()
    {
        ui::MainWindow window(*m_fixture.context, realOperations);
        window.show();
        QtWindowOperations operations(window);
        // Both flags are changed before either is checked, so a second change that rebuilt the
        // flags and dropped the first would be noticed.
        QVERIFY(operations.setAlwaysOnTop(true));
        QVERIFY(operations.setDecorations(false));
        QVERIFY(operations.isAlwaysOnTop());
        QVERIFY(!operations.isDecorated());
        QVERIFY(window.isVisible()); // changing flags must not hide the window
        QVERIFY(operations.setAlwaysOnTop(false));
        QVERIFY(operations.setDecorations(true));
        QVERIFY(!operations.isAlwaysOnTop());
        QVERIFY(operations.isDecorated());

        // The operations take and return scaled pixels, while QWidget::pos() is in logical ones.
        // At a scale of 1.5 the request is (300, 150) and pos() must read (200, 100); at a scale
        // of 1 the two are equal.
        const double scale = operations.scaleFactor();
        QVERIFY(operations.setPosition(QPoint(qRound(200 * scale), qRound(100 * scale))));
        QCOMPARE(window.pos(), QPoint(200, 100));
        QCOMPARE(operations.position(), QPoint(qRound(200 * scale), qRound(100 * scale)));
    }

    // On the real window (run once under xvfb-run to see a window manager's view).
    void miniModeOnTheRealWindow()
    {
        ui::MainWindow window(*m_fixture.context, realOperations);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui::MainLayout& layout = window.mainLayout();
        // One spy serves both mode changes and is connected before the first. wait() needs a
        // signal that arrives while it waits, so the settling of the first change cannot satisfy
        // the second wait.
        QSignalSpy settled(&layout, &ui::MainLayout::windowModeSettled);
        ui::WindowOperations& operations = window.operations();
        const QSize before = operations.size();
        layout.enterMiniMode();
        QVERIFY(settled.wait(3000));
        QVERIFY(operations.isAlwaysOnTop());
        QVERIFY(!operations.isDecorated());
        // The size is polled because the platform may apply a resize some time after the layout
        // has announced that it settled.
        QTRY_COMPARE(operations.size(), QSize(221, 140));
        QVERIFY(window.isVisible());

        layout.exitMiniMode();
        QVERIFY(settled.wait(3000));
        QVERIFY(!operations.isAlwaysOnTop());
        QVERIFY(operations.isDecorated());
        // Back to the size it had.
        QTRY_COMPARE(operations.size(), before);
    }

    void paintsItsFirstFrame()
    {
        ui::MainWindow window(*m_fixture.context, realOperations);
        QSignalSpy painted(&window, &ui::MainWindow::firstFramePainted);
        window.show();
        // The first frame may be painted inside show() or only once events are processed. In the
        // former case wait() sees no new signal and returns false after its 5 seconds, and the
        // count of 1 decides.
        QVERIFY(painted.wait(5000) || painted.size() == 1);
        window.repaint();            // a second frame, painted at once
        QCOMPARE(painted.size(), 1); // only the first frame is announced
    }

    // Data that could not be read is said so at the top, before and after the
    // window exists, and not as an empty plan.
    void aFailedReadIsShownAtTheTop_data()
    {
        QTest::addColumn<bool>("beforeTheWindow");
        QTest::newRow("during start-up") << true;
        QTest::newRow("while running") << false;
    }
    void aFailedReadIsShownAtTheTop()
    {
        QFETCH(bool, beforeTheWindow);
        ContextFixture f;
        // Both rows report the same failure and differ only in when. Reported first, it has to be
        // picked up while the window is built; reported later, it has to reach a window that is
        // already open.
        const auto fail = [&] {
            f.context->storeHealth().reportReadFailure(QStringLiteral("activitySheet"),
                                                       QStringLiteral("disk I/O error"));
        };
        if (beforeTheWindow) {
            fail();
        }
        ui::MainWindow window(*f.context, realOperations);
        window.show();
        auto* alert = window.findChild<QLabel*>(QStringLiteral("storeAlert"));
        QVERIFY(alert);
        // The label exists in both rows; without a failure it is there but hidden.
        QCOMPARE(alert->isVisible(), beforeTheWindow);
        if (!beforeTheWindow) {
            fail();
        }
        QVERIFY(alert->isVisible());
        QVERIFY(alert->text().contains(QLatin1String("disk I/O error")));
        QVERIFY(!alert->accessibleName().isEmpty());
    }

    // Saving that fails (a full disk) is said at the top until saving works again.
    void aFailedSaveIsShownUntilItWorksAgain()
    {
        ContextFixture f;
        ui::MainWindow window(*f.context, realOperations);
        window.show();
        auto* alert = window.findChild<QLabel*>(QStringLiteral("storeAlert"));
        QVERIFY(!alert->isVisible());
        f.context->storeHealth().reportWrite(false, QStringLiteral("database or disk is full"));
        QVERIFY(alert->isVisible());
        // The Chinese text says that changes cannot be saved, with the reported detail quoted in
        // full-width brackets.
        QVERIFY(alert->text().contains(QStringLiteral("无法保存更改（database or disk is full）")));
        f.context->storeHealth().reportWrite(true, {});
        QVERIFY(!alert->isVisible());
    }

    // The disk was full at start, so completing the settings failed before
    // the window existed: the window says so when it opens, the read failure
    // beside it, and goes on saying so until a save lands.
    void aFailedSaveBeforeTheWindowIsShown()
    {
        // Declared first so that it is destroyed last: the window and the context, which has its
        // database in this folder, are gone before the folder is removed.
        QTemporaryDir dir;
        FaultyDisk& disk = FaultyDisk::instance();
        disk.setScope(QFile::encodeName(dir.path()));
        QString error;
        auto context = AppContext::open(dir.filePath(QStringLiteral("hourbloom.sqlite3")),
                                        std::make_unique<ManualClock>(1'765'800'000'000), &error);
        QVERIFY2(context, qPrintable(error));
        // The room is taken away only after the database has opened, so opening succeeds and a
        // later write is the first thing to fail.
        disk.setRoom(0);
        // A failing QVERIFY returns from the function at once. The disk is a shared instance, so
        // without this guard it would stay full for whatever runs next.
        const auto healed = qScopeGuard([&disk] { disk.heal(); });
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false"));
        context->settings(); // the defaults are written back, or not
        QVERIFY(context->storeHealth().isFailingToWrite());

        ui::MainWindow window(*context, realOperations);
        window.show();
        auto* alert = window.findChild<QLabel*>(QStringLiteral("storeAlert"));
        QVERIFY(alert->isVisible());
        QVERIFY(alert->text().contains(QStringLiteral("无法保存更改")));
        window.activateWindow();
        // A window's shortcut is matched only while that window is active, so Ctrl+N could be lost
        // if it were sent earlier.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A new to-do in the sheet, as its key makes one.
        const auto add = [&] { QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier); };
        add();
        QVERIFY(alert->isVisible());
        context->storeHealth().reportReadFailure(QStringLiteral("tag"),
                                                 QStringLiteral("disk I/O error"));
        // The read failure joins the save failure in the label and must not replace it.
        QVERIFY(alert->text().contains(QStringLiteral("无法保存更改")));
        QVERIFY(alert->text().contains(QStringLiteral("disk I/O error")));

        // Room again: the next change lands, and with it what could not be saved before.
        disk.heal();
        add();
        // The text is checked and not the visibility, because the read failure reported above has
        // not been withdrawn.
        QVERIFY(!alert->text().contains(QStringLiteral("无法保存更改")));
        const std::optional<QString> sheet =
            storedText(context->store(), QStringLiteral("activitySheet"));
        QVERIFY(sheet);
        // One to-do was added while the disk was full and one after it healed. Storing only the
        // latest change would leave 1 here.
        QCOMPARE(QJsonDocument::fromJson(sheet->toUtf8()).array().size(), 2);
        // Compared at the end, after the text has changed several times, so a name set only once
        // would no longer match.
        QCOMPARE(alert->accessibleName(), alert->text());
    }
};

HOURBLOOM_TEST_MAIN(TestMainWindow, QApplication)
#include "TestMainWindow.moc"
