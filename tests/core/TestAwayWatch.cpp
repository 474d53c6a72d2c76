/*
 * Checks how time away from the desk is noticed during a work period and what follows from it.
 * Short scripts move a manual clock and feed idle times and lock changes to the context's
 * AwayWatch, which reports a return through a signal and holds it until it is answered. The tests
 * then look at the effects elsewhere: the timer's remaining time, the click log, the task's
 * interruption records and the sounds asked for. Each test makes a fresh ContextFixture, and the
 * period has to be started before a script is played.
 */
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/activities/ActivityOperations.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/AwayWatch.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/timer/TimerEngine.h"
#include "core/today/TaskService.h"

#include <QSignalSpy>

using namespace hourbloom;

namespace {

// Runs a script of what the desktop says during a work period: "+90" lets
// 90 seconds pass, "~90" the same before the timer's next tick, "idle:70" says the session has been
// idle for 70 seconds, "lock" and "unlock" the screen.
void play(ContextFixture& f, const QString& script)
{
    // Steps run strictly in order and take effect at the clock's present time, so an idle step is
    // measured back from wherever the steps before it left the clock.
    AwayWatch& watch = f.context->awayWatch();
    for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'+') || step.startsWith(u'~')) {
            f.clock->advanceMs(step.mid(1).toLongLong() * 1000);
            // With "~" the clock is ahead while the timer has not ticked, so the watch is told of
            // idle time before the timer has caught up.
            if (step.startsWith(u'+')) {
                f.context->timer().tick();
            }
        } else if (step.startsWith(QStringLiteral("idle:"))) {
            watch.sawIdle(step.mid(5).toLongLong() * 1000);
        } else if (step == u"lock" || step == u"unlock") {
            watch.setScreenLocked(step == u"lock");
        } else {
            // A mistyped step fails the test instead of being passed over, which could let a row
            // expecting no return pass for the wrong reason.
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
    }
}

// A to-do of today under way, with a task record made for it.
qint64 trackedTodo(HomePage& page)
{
    // first() needs a to-do in the list, so storeTodo has to run before the page is built. A
    // result of 0 stands for no record, and the caller checks for it.
    const qint64 id = page.lists().todos().first().id.valueOr(0);
    const auto tracked = page.lists().act(&ActivityOperations::convertTodoToTask, id);
    return tracked ? tracked->id.valueOr(0) : 0;
}

// Writes the list straight into the store as JSON, with an id one minute before the clock's
// present time. It has to come before the HomePage that is to show it.
void storeTodo(ContextFixture& f)
{
    QVERIFY(f.context->store().set(
        StorageKeys::TODO,
        QStringLiteral("[{\"id\":%1,\"activityTitle\":\"写周报\",\"estPomo\":[2],"
                       "\"realPomo\":[0],\"status\":\"ongoing\"}]")
            .arg(f.clock->nowMs() - 60'000)));
}

} // namespace

class TestAwayWatch final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The time away is told from the desktop's idle time or the lock, only
    // during a work period, only past the setting's minutes.
    void aReturnIsNoticed_data()
    {
        QTest::addColumn<qint64>("setting");
        QTest::addColumn<QString>("script");
        QTest::addColumn<qint64>("minutes"); // -1: nothing asked
        // At 480 s an idle time of 430 s puts the last input at 50 s. At 540 s an idle time of 20
        // s puts the return at 520 s. That is 470 s away, or 7 whole minutes.
        QTest::newRow("idle, then back")
            << 5LL << "+60 idle:10 +60 idle:70 +360 idle:430 +60 idle:20" << 7LL;
        // The last poll, at 300 s, puts the return at 295 s, so even counted from the period's
        // start the absence stays below 5 minutes.
        QTest::newRow("idle under the setting")
            << 5LL << "+60 idle:70 +180 idle:250 +60 idle:5" << -1LL;
        // Each poll finds input 50 s ago, so the 150 s never add up to one absence of a minute.
        QTest::newRow("reading, never idle a minute")
            << 1LL << "+50 idle:50 +50 idle:50 +50 idle:50" << -1LL;
        QTest::newRow("locked") << 5LL << "+120 lock +360 unlock" << 6LL;
        // At 300 s the session has been idle since 120 s, and the lock carries that absence on
        // instead of starting a new one. Unlocking at 720 s makes it 600 s, or 10 minutes.
        QTest::newRow("idle, then locked") << 5LL << "+300 idle:180 lock +420 unlock" << 10LL;
        // The poll of 2 s idle comes at 420 s, behind the lock. If it counted as a return, the
        // absence would be cut short; it runs from 60 s to 480 s instead.
        QTest::newRow("a poll while locked says nothing")
            << 5LL << "+60 lock +360 idle:2 +60 unlock" << 7LL;
        // At 60 s the idle time reaches back to 540 s before the start. Only the part within the
        // period counts: from 0 to 477 s, which is 7 whole minutes.
        QTest::newRow("idle from before the period") << 5LL << "+60 idle:600 +420 idle:3" << 7LL;
        QTest::newRow("told before the timer's tick") << 5LL << "~480 idle:420 idle:0" << 7LL;
        QTest::newRow("the setting off") << 0LL << "+60 lock +1200 unlock" << -1LL;
        // The unlock comes at 1860 s, past the 1500 s of the period, so there is no longer a
        // period to ask about.
        QTest::newRow("the period ended while away") << 5LL << "+60 lock +1800 unlock" << -1LL;
    }
    void aReturnIsNoticed()
    {
        QFETCH(qint64, setting);
        QFETCH(QString, script);
        QFETCH(qint64, minutes);
        ContextFixture f;
        f.context->settings().set(&Settings::setAwayMinutes, setting);
        AwayWatch& watch = f.context->awayWatch();
        // Both spies have to exist before startWorking, or the first watchingChanged would be
        // missed and the count at the end would be one short.
        QSignalSpy watching(&watch, &AwayWatch::watchingChanged);
        QSignalSpy returned(&watch, &AwayWatch::returned);
        f.context->timer().startWorking();
        QCOMPARE(watch.watching(), setting > 0);
        play(f, script);
        if (minutes < 0) {
            QCOMPARE(returned.size(), 0);
            QVERIFY(!watch.away());
        } else {
            QCOMPARE(returned.size(), 1);
            QCOMPARE(returned.first().first().toLongLong(), minutes);
            QVERIFY(watch.away());
            QCOMPARE(watch.away()->minutes, minutes);
        }
        // Polls are wanted from the period's start to its end, and only then.
        f.context->timer().cancelTimer();
        // One change when the period starts and one when it ends. In the row where the period runs
        // out by itself, the cancel here must not add a third.
        QCOMPARE(watching.size(), setting > 0 ? 2 : 0);
    }

    // Each answer does what it says to the period and its to-do's record.
    void answersActOnThePeriod_data()
    {
        QTest::addColumn<AwayWatch::Answer>("answer");
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<QStringList>("interruptions");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("remaining");
        using A = AwayWatch::Answer;
        const QStringList noted{QStringLiteral("E 你离开了 7 分钟。")};
        const QStringList work{QStringLiteral("Work")};
        // The script takes 480 s, 1 minute at work and 7 away, and the timer runs on throughout:
        // 1500 - 480 = 1020 s left.
        const int left = 25 * 60 - 8 * 60;
        QTest::newRow("an interruption") << A::Interruption << true << noted << work << left;
        QTest::newRow("an interruption, no task record")
            << A::Interruption << false << QStringList() << work << left;
        QTest::newRow("keep going") << A::KeepGoing << true << QStringList() << work << left;
        // The first Work is the click the test records itself; Squash and the second Work come
        // from the answer. The new period has its full 1500 s again.
        QTest::newRow("start over")
            << A::Restart << true << QStringList()
            << QStringList{QStringLiteral("Work"), QStringLiteral("Squash"), QStringLiteral("Work")}
            << 25 * 60;
    }
    void answersActOnThePeriod()
    {
        QFETCH(AwayWatch::Answer, answer);
        QFETCH(bool, tracked);
        QFETCH(QStringList, interruptions);
        QFETCH(QStringList, clicks);
        QFETCH(int, remaining);
        ContextFixture f;
        storeTodo(f);
        HomePage page(*f.context);
        const qint64 taskId = tracked ? trackedTodo(page) : 0;
        // Without this, a failed conversion would run a tracked row with no record behind it.
        QVERIFY(!tracked || taskId != 0);
        AwayWatch& watch = f.context->awayWatch();
        // The Wind-up button, so the click log holds what the answer adds to it.
        f.context->statistics().recordClick(QStringLiteral("Work"), f.clock->nowMs());
        f.context->timer().startWorking();
        play(f, QStringLiteral("+60 lock +420 unlock"));
        QVERIFY(watch.away());
        QCOMPARE(watch.away()->taskId.has_value(), tracked);

        watch.answer(answer);
        QVERIFY(!watch.away());
        // Restart is used because it would show: a full 25 minutes on the timer in the other rows,
        // and more clicks in the log in every row.
        watch.answer(AwayWatch::Answer::Restart); // answered: a second answer does nothing
        QVERIFY(f.context->timer().isWorking());
        QCOMPARE(f.context->timer().timeRemaining(), remaining);
        QStringList logged;
        for (const ClickRecord& click : f.context->statistics().clicks()) {
            logged.append(click.label);
        }
        QCOMPARE(logged, clicks);
        QStringList noted;
        if (tracked) {
            const std::optional<TrackedTask> task = f.context->tasks().getTask(taskId);
            QVERIFY(task);
            for (const InterruptionRecord& record : task->interruptionRecords.valueOr({})) {
                // Joins class and description into one text, such as the "E ..." line expected in
                // the data. A missing class reads as I, so it would not pass for an external one.
                noted.append(recordjson::interruptionText(
                                 record.interruptionClass.valueOr(InterruptionClass::I)) +
                             u' ' + record.description.valueOr(QString()));
            }
        }
        QCOMPARE(noted, interruptions);
    }

    // Nobody hears white noise behind a locked screen: it holds and comes
    // back on return, unless the period ended meanwhile.
    void noiseHoldsWhileLocked()
    {
        ContextFixture f;
        AwayWatch& watch = f.context->awayWatch();
        TimerEngine& timer = f.context->timer();
        const QString noise = QStringLiteral("loop work_tick 1");
        timer.startWorking();
        // take() hands over the sounds asked for since the last take, so each check below sees
        // only what its own step caused.
        QVERIFY(f.audio->take().contains(noise));
        watch.setScreenLocked(true);
        QCOMPARE(f.audio->take(), QStringList{QStringLiteral("stop")});
        // A second lock report while already locked must not send another stop.
        watch.setScreenLocked(true);
        QCOMPARE(f.audio->take(), QStringList());
        watch.setScreenLocked(false);
        QCOMPARE(f.audio->take(), QStringList{noise});

        watch.setScreenLocked(true);
        timer.cancelTimer();
        // Throws away what the cancel itself asked for, so the next check sees only the unlock.
        f.audio->take();
        watch.setScreenLocked(false);
        QVERIFY(!f.audio->take().contains(noise));

        // A period started behind the lock starts its noise on return.
        watch.setScreenLocked(true);
        timer.startWorking();
        QVERIFY(!f.audio->take().contains(noise));
        watch.setScreenLocked(false);
        QCOMPARE(f.audio->take(), QStringList{noise});
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestAwayWatch)
#include "TestAwayWatch.moc"
