// Back from time away during a work period: the question the window asks,
// answered with the keyboard or the mouse.
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/activities/ActivityOperations.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/AwayWatch.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomePage.h"
#include "core/store/StorageKeys.h"
#include "core/timer/TimerEngine.h"
#include "core/today/TaskService.h"
#include "ui/timer/AwayDialog.h"
#include "ui/timer/AwayPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace hourbloom;

// Locks and unlocks the screen on the fixture's clock while a work period runs, answers the dialog
// that comes up, and reads the outcome back from the stores. The lock state goes in through
// AwayWatch, and AwayPrompt then offers an AwayDialog over the window it was given. The answer is
// judged by the timer, the click log and the tracked task's interruptions. Each data row builds
// its own context, so no row depends on another.
class TestAwayPrompt final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The last two columns are what the stores must hold after the answer. The clicks include the
    // "Work" that the test logs itself before the lock: keeping on leaves that one entry, while
    // starting over adds "Squash" and a second "Work", three in all.
    void theReturnIsAskedAbout_data()
    {
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<QString>("press"); // a button's name, or "Escape"
        QTest::addColumn<int>("interruptions");
        QTest::addColumn<QStringList>("clicks");
        const QStringList work{QStringLiteral("Work")};
        QTest::newRow("noted as an interruption") << true << "awayInterruption" << 1 << work;
        QTest::newRow("kept going") << true << "awayKeepGoing" << 0 << work;
        QTest::newRow("started over")
            << false << "awayRestart" << 0
            << QStringList{QStringLiteral("Work"), QStringLiteral("Squash"),
                           QStringLiteral("Work")};
        QTest::newRow("Escape keeps going") << true << "Escape" << 0 << work;
        QTest::newRow("Enter keeps going") << false << "Return" << 0 << work;
    }
    void theReturnIsAskedAbout()
    {
        QFETCH(bool, tracked);
        QFETCH(QString, press);
        QFETCH(int, interruptions);
        QFETCH(QStringList, clicks);
        ContextFixture f;
        // Stored before HomePage is built, so that the page's lists have a to-do for the tracked
        // rows to convert.
        QVERIFY(f.context->store().set(
            StorageKeys::TODO,
            QStringLiteral("[{\"id\":%1,\"activityTitle\":\"写周报\",\"estPomo\":[2],"
                           "\"realPomo\":[0],\"status\":\"ongoing\"}]")
                .arg(f.clock->nowMs() - 60'000)));
        HomePage page(*f.context);
        qint64 taskId = 0;
        // Interruptions are read from a task's record, so rows without a task leave taskId at 0
        // and expect the interruption button to be hidden.
        if (tracked) {
            const auto task = page.lists().act(&ActivityOperations::convertTodoToTask,
                                               page.lists().todos().first().id.valueOr(0));
            QVERIFY(task);
            taskId = task->id.valueOr(0);
        }
        // Declared before the prompt, which takes it by reference: locals are destroyed in reverse
        // order, so the window outlives the prompt.
        QWidget window;
        window.resize(800, 500);
        window.show();
        ui::AwayPrompt prompt(f.context->awayWatch(), window);
        QVERIFY(!prompt.dialog());

        f.context->statistics().recordClick(QStringLiteral("Work"), f.clock->nowMs());
        f.context->timer().startWorking();
        AwayWatch& watch = f.context->awayWatch();
        watch.setScreenLocked(true);
        // Half a minute over, to pin the rounding: 450 seconds must read as 7 minutes, not 8.
        f.clock->advanceMs(7 * 60'000 + 30'000);
        watch.setScreenLocked(false);

        ui::AwayDialog* dialog = prompt.dialog();
        QVERIFY(dialog);
        // The dialog object must exist right after the unlock, but its appearance on screen may
        // need a turn of the event loop.
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("awayText"))->text(),
                 QStringLiteral("你离开了 7 分钟。"));
        auto* note = dialog->findChild<QPushButton*>(QStringLiteral("awayInterruption"));
        QCOMPARE(note->isVisible(), tracked);
        // findChildren returns hidden buttons too, so the interruption button needs its name even
        // when no task is tracked.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            QVERIFY(!button->accessibleName().isEmpty());
        }
        // Keys are sent to the dialog itself, not to one of its buttons, so the dialog has to turn
        // them into an answer.
        if (press == u"Escape" || press == u"Return") {
            QTest::keyClick(dialog, press == u"Escape" ? Qt::Key_Escape : Qt::Key_Return);
        } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>(press), Qt::LeftButton);
        }
        // Checked without waiting: the answer must have taken full effect by the time the click or
        // key returns.
        QVERIFY(!dialog->isVisible());
        QVERIFY(!watch.away());
        QVERIFY(f.context->timer().isWorking());
        QStringList logged;
        for (const ClickRecord& click : f.context->statistics().clicks()) {
            logged.append(click.label);
        }
        QCOMPARE(logged, clicks);
        // Read back through the task service by id. A task whose records were never set counts as
        // having none.
        const int noted =
            tracked
                ? int(f.context->tasks().getTask(taskId)->interruptionRecords.valueOr({}).size())
                : 0;
        QCOMPARE(noted, interruptions);

        // A second time away asks again, in the same dialog.
        watch.setScreenLocked(true);
        f.clock->advanceMs(12 * 60'000);
        watch.setScreenLocked(false);
        // Comparing pointers shows that the dialog was kept; the new text below shows that the
        // minutes of the first absence were not.
        QCOMPARE(prompt.dialog(), dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("awayText"))->text(),
                 QStringLiteral("你离开了 12 分钟。"));
        dialog->reject();
    }
};

HOURBLOOM_TEST_MAIN(TestAwayPrompt, QApplication)
#include "TestAwayPrompt.moc"
