#include "ContextFixture.h"
#include "TestMain.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomePage.h"
#include "core/shell/PeriodTodo.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/timer/DesktopNotifier.h"
#include "core/timer/MinuteCountdown.h"
#include "core/timer/PeriodNotices.h"
#include "core/timer/TimerButtons.h"
#include "core/timer/TimerEngine.h"

using namespace hourbloom;
using namespace Qt::StringLiterals;

namespace {

// What the desktop was told: each notification as "title/body", the action it
// offered ("" for none) and, for those with one, what choosing it runs.
struct RecordingDesktop final : DesktopNotifier
{
    QStringList shown;
    QStringList actions;
    QList<std::function<void()>> acts;
    void notify(const QString& title, const QString& body) override
    {
        shown.append(title + u'/' + body);
        actions.append(QString());
    }
    void notifyWithAction(const QString& title, const QString& body, const QString& action,
                          std::function<void()> act) override
    {
        shown.append(title + u'/' + body);
        actions.append(action);
        acts.append(std::move(act));
    }
};

// Moves the clock second by second, ticking like the real one-second timer,
// and notes at which elapsed second each sound event happened.
QStringList runFor(ContextFixture& f, int seconds, int startSecond = 0)
{
    QStringList timeline;
    auto note = [&](int second) {
        for (const QString& event : f.audio->take()) {
            timeline.append(QStringLiteral("%1 %2").arg(second).arg(event));
        }
    };
    note(startSecond);
    for (int s = startSecond + 1; s <= startSecond + seconds; ++s) {
        f.clock->advanceMs(1000);
        f.context->timer().tick();
        note(s);
    }
    return timeline;
}

} // namespace

class TestTimerEngine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aWorkPeriodRunsThroughItsPhases()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        QStringList phases;
        connect(&timer, &TimerEngine::changed, this, [&] {
            if (phases.isEmpty() || phases.last() != timer.currentPhase()) {
                phases.append(timer.currentPhase());
            }
        });
        timer.startWorking();
        QCOMPARE(timer.totalTime(), 1500);
        QVERIFY(timer.isTicking());
        const QStringList timeline = runFor(f, 1500);
        QCOMPARE(timeline,
                 (QStringList{
                     QStringLiteral("0 cue work_start"), QStringLiteral("0 loop work_tick 1"),
                     QStringLiteral("121 cue work_middle"),  // w1 after 2 minutes
                     QStringLiteral("751 cue work_middle"),  // w2 after 12.5
                     QStringLiteral("1381 cue work_middle"), // r2 after 23
                     QStringLiteral("1500 cue work_end"), QStringLiteral("1500 stop"),
                     QStringLiteral("1500 cue work_end"), // restarts: heard once
                 }));
        QCOMPARE(phases,
                 (QStringList{QStringLiteral("r1"), QStringLiteral("w1"), QStringLiteral("w2"),
                              QStringLiteral("r2"), QStringLiteral("t"), QString()}));
        QCOMPARE(timer.pomodoroState(), TimerEngine::State::Idle);
        QCOMPARE(timer.timeRemaining(), 0);
        QVERIFY(timer.isGray());
        QCOMPARE(timer.progressPercentage(), 100.0);
        QVERIFY(!timer.isTicking());
    }

    void phasesKeepTheirBoundsInALongerPeriod_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<double>("phaseProgress");
        QTest::newRow("start") << 0 << QStringLiteral("r1") << 0.0;
        QTest::newRow("end of r1, inclusive") << 120 << QStringLiteral("r1") << 100.0;
        QTest::newRow("half of w1") << 435 << QStringLiteral("w1") << 50.0;
        QTest::newRow("23rd minute") << 1380 << QStringLiteral("w2") << 100.0;
        QTest::newRow("24th minute is final review")
            << 1400 << QStringLiteral("r2") << 1 / 3.0 * 100;
        QTest::newRow("t begins after 24 minutes") << 1441 << QStringLiteral("t") << 1 / 60.0 * 100;
        QTest::newRow("t runs past 100") << 2940 << QStringLiteral("t") << 2500.0;
    }
    void phasesKeepTheirBoundsInALongerPeriod()
    {
        QFETCH(int, elapsed);
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        timer.startWorking(50);
        QCOMPARE(timer.totalTime(), 3000);
        f.clock->advanceMs(elapsed * 1000);
        timer.tick();
        QTEST(timer.currentPhase(), "phase");
        QFETCH(double, phaseProgress);
        QVERIFY2(qAbs(timer.currentPhaseProgress() - phaseProgress) < 1e-9,
                 qPrintable(QString::number(timer.currentPhaseProgress())));
        QCOMPARE(timer.progressPercentage(), elapsed / 3000.0 * 100);
    }

    void aBreakSoundsEachInnerFifthOnce()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        timer.startBreak();
        QCOMPARE(timer.totalTime(), 300);
        QCOMPARE(timer.currentPhase(), QString());
        QCOMPARE(runFor(f, 300), (QStringList{
                                     QStringLiteral("0 cue break_start"),
                                     QStringLiteral("60 cue phase_break"),
                                     QStringLiteral("120 cue phase_break"),
                                     QStringLiteral("180 cue phase_break"),
                                     QStringLiteral("240 cue phase_break"),
                                     QStringLiteral("300 cue break_end"),
                                     QStringLiteral("300 cue break_end"),
                                 }));
        QCOMPARE(timer.pomodoroState(), TimerEngine::State::Idle);
    }

    void aStalledThreadLosesNoTime()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        timer.startWorking();
        f.clock->advanceMs(10'000);
        timer.tick();
        QCOMPARE(timer.timeRemaining(), 1490);
        // A tick that comes early changes nothing.
        f.clock->advanceMs(400);
        timer.tick();
        QCOMPARE(timer.timeRemaining(), 1490);
        // A stall over the end still ends the period.
        f.clock->advanceMs(2'000'000);
        timer.tick();
        QCOMPARE(timer.pomodoroState(), TimerEngine::State::Idle);
    }

    // A suspend, a stall or a change of the wall clock: the period is where the
    // time that passed says (asleep included, a wall clock set back or forward
    // not), cues of the gap are not played at once, and a period that ended
    // while the machine slept ends once, said to have ended late.
    void clockJumps_data()
    {
        QTest::addColumn<qint64>("passedMs");    // time that went by, asleep or not
        QTest::addColumn<qint64>("wallShiftMs"); // the wall clock set by this much
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<bool>("endedLate"); // else still running
        QTest::newRow("seconds") << qint64(5'000) << qint64(0) << 1495 - 5 << QStringList{}
                                 << false;
        QTest::newRow("into the second work phase") << qint64(800'000) << qint64(0) << 1495 - 800
                                                    << QStringList{u"cue work_middle"_s} << false;
        QTest::newRow("asleep past the end")
            << qint64(3 * 3'600'000) << qint64(0) << 0
            << QStringList{u"cue work_end"_s, u"stop"_s, u"cue work_end"_s} // restarted: heard once
            << true;
        QTest::newRow("wall clock set back across midnight")
            << qint64(10'000) << qint64(-13 * 3'600'000) << 1495 - 10 << QStringList{} << false;
        QTest::newRow("wall clock set forward")
            << qint64(10'000) << qint64(3 * 3'600'000) << 1495 - 10 << QStringList{} << false;
    }
    void clockJumps()
    {
        QFETCH(qint64, passedMs);
        QFETCH(qint64, wallShiftMs);
        QFETCH(int, remaining);
        QFETCH(QStringList, sounds);
        QFETCH(bool, endedLate);
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        QList<bool> ends;
        QList<qint64> endedAt;
        connect(&timer, &TimerEngine::periodEnded, this,
                [&](TimerEngine::State period, qint64 at, bool late) {
                    QCOMPARE(period, TimerEngine::State::Working);
                    ends.append(late);
                    endedAt.append(at);
                });
        timer.startWorking();
        runFor(f, 5);
        f.audio->take();
        f.clock->setNowMs(f.clock->nowMs() + wallShiftMs);
        f.clock->advanceMs(passedMs);
        timer.tick();
        timer.tick(); // a second tick after waking changes nothing more
        QCOMPARE(timer.timeRemaining(), remaining);
        QCOMPARE(f.audio->take(), sounds);
        if (endedLate) {
            QCOMPARE(ends, QList<bool>{true});
            // When it ended, on the wall clock as it reads now.
            QCOMPARE(endedAt.first(), f.clock->nowMs() - (passedMs + 5'000 - 1'500'000));
            QCOMPARE(timer.pomodoroState(), TimerEngine::State::Idle);
            return;
        }
        QVERIFY(timer.isWorking());
        QVERIFY(ends.isEmpty());
        // The rest of the period runs out on time, once, not late.
        runFor(f, remaining - 1);
        QVERIFY(timer.isWorking());
        runFor(f, 1);
        QCOMPARE(ends, QList<bool>{false});
        QCOMPARE(endedAt.first(), f.clock->nowMs());
        runFor(f, 60);
        QCOMPARE(ends.size(), 1);
    }

    // The click log measures like the timer: a work period squashed after its
    // wall clock was set back is logged with its true length, not a negative one.
    void clickSpansIgnoreTheWallClock_data()
    {
        QTest::addColumn<bool>("work");
        QTest::addColumn<qint64>("wallShiftMs");
        QTest::newRow("work, wall clock set back") << true << qint64(-3'600'000);
        QTest::newRow("break, wall clock set forward") << false << qint64(2 * 3'600'000);
    }
    void clickSpansIgnoreTheWallClock()
    {
        QFETCH(bool, work);
        QFETCH(qint64, wallShiftMs);
        ContextFixture f;
        TimerButtons buttons(f.context->timer(), f.context->settings(), f.context->statistics());
        const qint64 startedAt = f.clock->nowMs();
        work ? buttons.pressWork() : buttons.pressBreak(5);
        runFor(f, 60);
        f.clock->setNowMs(f.clock->nowMs() + wallShiftMs);
        f.clock->advanceMs(87'600);
        work ? buttons.pressWork() : buttons.pressBreak(5);
        const QList<ClickRecord>& clicks = f.context->statistics().clicks();
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(clicks[0].label, work ? u"Work"_s : u"Break"_s);
        QCOMPARE(clicks[1].label, work ? u"Squash"_s : u"Stop"_s);
        QCOMPARE(clicks[0].timestamp, startedAt);
        QCOMPARE(clicks[1].timestamp - clicks[0].timestamp, qint64(147'600));
        // The next start is stamped by the wall clock again.
        f.clock->advanceMs(1000);
        buttons.pressWork();
        QCOMPARE(clicks.last().timestamp, f.clock->nowMs());
    }

    void anEndOnTimeIsNotLate()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        QList<bool> ends;
        connect(&timer, &TimerEngine::periodEnded, this,
                [&](TimerEngine::State, qint64, bool late) { ends.append(late); });
        timer.startBreak();
        runFor(f, 300);
        QCOMPARE(ends, QList<bool>{false});
        // A stop is not an end.
        timer.startWorking();
        timer.cancelTimer();
        QCOMPARE(ends.size(), 1);
    }

    // What the desktop is told at the ends, and that it can be turned off.
    void theDesktopIsToldOfEnds()
    {
        RecordingDesktop desktop;
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        PeriodNotices notices(timer, f.context->settings(), desktop);
        timer.startWorking();
        runFor(f, 1500);
        timer.startBreak();
        runFor(f, 300);
        timer.startWorking();
        timer.cancelTimer(); // a stop says nothing
        // A break that ended while the machine slept says when it ended.
        timer.startBreak();
        const QString endedAt = QDateTime::fromMSecsSinceEpoch(f.clock->nowMs() + 300'000)
                                    .time()
                                    .toString(QStringLiteral("HH:mm"));
        f.clock->advanceMs(2 * 3'600'000);
        timer.tick();
        QCOMPARE(desktop.shown,
                 (QStringList{u"番茄钟结束/休息一下吧。"_s, u"休息结束/准备开始下一个番茄钟吧。"_s,
                              u"休息结束/休息已于 "_s + endedAt + u" 结束（电脑休眠期间）。"_s}));
        f.context->settings().set(&Settings::setDesktopNotifications, false);
        timer.startBreak();
        runFor(f, 300);
        QCOMPARE(desktop.shown.size(), 3);
    }

    // A work period of a to-do offers, as the notification's action, to tick
    // it; chosen, the action ticks the next box once, as the window's offer would.
    void theNotificationOffersToTickTheTodo()
    {
        RecordingDesktop desktop;
        ContextFixture f;
        QVERIFY(f.context->store().set(
            StorageKeys::TODO,
            QStringLiteral("[{\"id\":%1,\"activityId\":1,\"activityTitle\":\"写周报\","
                           "\"estPomo\":[2],\"realPomo\":[0],\"status\":\"ongoing\"}]")
                .arg(f.clock->nowMs() - 60'000)));
        HomePage page(*f.context);
        TimerEngine& timer = f.context->timer();
        PeriodNotices notices(timer, f.context->settings(), desktop, &f.context->periodTodo());
        timer.startWorking();
        runFor(f, 1500);
        QCOMPARE(desktop.actions, QStringList{u"给「写周报」打勾"_s});
        QCOMPARE(desktop.acts.size(), 1);
        desktop.acts[0]();
        desktop.acts[0](); // the offer was taken: a second choice does nothing
        QCOMPARE(page.lists().todos().first().realPomo.valueOr({}), QList<qint64>{1});
        // A break offers nothing.
        timer.startBreak();
        runFor(f, 300);
        QCOMPARE(desktop.actions, (QStringList{u"给「写周报」打勾"_s, QString()}));
    }

    // An offer is for one period of one to-do: ticked by hand meanwhile, or
    // followed by a period of another to-do, an old notification ticks nothing;
    // a to-do with no box left is offered nothing.
    void anOfferStandsOnlyForItsPeriod()
    {
        RecordingDesktop desktop;
        ContextFixture f;
        const qint64 a = f.clock->nowMs() - 60'000;
        QVERIFY(f.context->store().set(
            StorageKeys::TODO,
            QStringLiteral("[{\"id\":%1,\"activityTitle\":\"A\",\"estPomo\":[3],"
                           "\"realPomo\":[0],\"status\":\"ongoing\",\"priority\":1},"
                           "{\"id\":%2,\"activityTitle\":\"B\",\"estPomo\":[1],"
                           "\"realPomo\":[1],\"status\":\"ongoing\",\"priority\":2}]")
                .arg(a)
                .arg(a + 1)));
        HomePage page(*f.context);
        TimerEngine& timer = f.context->timer();
        PeriodTodo& period = f.context->periodTodo();
        PeriodNotices notices(timer, f.context->settings(), desktop, &period);
        const auto boxes = [&page](int row) {
            return page.lists().todos().at(row).realPomo.valueOr({});
        };

        // A's period ends; A is ticked by hand before the offer is taken.
        timer.startWorking();
        runFor(f, 1500);
        QCOMPARE(desktop.acts.size(), 1);
        page.lists().act(&ActivityOperations::updateTodoPomo, a, QList<qint64>{1});
        QVERIFY(period.offer().isEmpty());
        desktop.acts[0]();
        QCOMPARE(boxes(0), QList<qint64>{1});

        // Another period of A, then one of B picked out: A's notification ticks nothing.
        timer.startWorking();
        runFor(f, 1500);
        QCOMPARE(desktop.acts.size(), 2);
        page.selection().selectRow(a + 1);
        timer.startWorking();
        runFor(f, 1500);
        // B has no box left: no offer, a plain notification.
        QCOMPARE(desktop.acts.size(), 2);
        QCOMPARE(desktop.actions.count(QString()), 1);
        desktop.acts[1]();
        QCOMPARE(boxes(0), QList<qint64>{1});
        QCOMPARE(boxes(1), QList<qint64>{1});
    }

    void aCallerCanTakeOverTheEnd()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        int completions = 0;
        timer.startWorking(1, [&] {
            ++completions;
            timer.startBreak(1, [&] { ++completions; });
        });
        QVERIFY(timer.isFromSequence());
        const QStringList timeline = runFor(f, 120);
        QCOMPARE(completions, 2);
        // The break started by the caller starts silently; nothing reset the timer.
        QVERIFY(!timeline.contains(QStringLiteral("60 cue break_start")));
        QVERIFY(timeline.contains(QStringLiteral("60 cue work_end")));
        QVERIFY(timeline.contains(QStringLiteral("120 cue break_end")));
        QCOMPARE(timeline.count(QStringLiteral("60 cue work_end")), 1);
        QCOMPARE(timer.pomodoroState(), TimerEngine::State::Breaking);
        QCOMPARE(timer.timeRemaining(), 0);
    }

    void stopping_data()
    {
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("squash a work period")
            << true << true
            << QStringList{QStringLiteral("cue work_end"), QStringLiteral("stop"),
                           QStringLiteral("cue work_end")};
        QTest::newRow("cancel a break")
            << false << true
            << QStringList{QStringLiteral("cue break_end"), QStringLiteral("cue break_end")};
        QTest::newRow("stop a break")
            << false << false << QStringList{QStringLiteral("cue break_end")};
        QTest::newRow("reset a work period")
            << true << false << QStringList{QStringLiteral("cue work_end"), QStringLiteral("stop")};
    }
    void stopping()
    {
        QFETCH(bool, working);
        QFETCH(bool, cancel);
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        working ? timer.startWorking() : timer.startBreak();
        f.clock->advanceMs(30'000);
        timer.tick();
        f.audio->take();
        cancel ? timer.cancelTimer() : timer.resetTimer();
        QTEST(f.audio->take(), "sounds");
        QCOMPARE(timer.pomodoroState(), TimerEngine::State::Idle);
        QVERIFY(timer.isGray());
        QCOMPARE(timer.progressPercentage(), 100.0); // totalTime is kept
        QVERIFY(!timer.isTicking());
    }

    void resettingWhenIdleOnlyGreys()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        QCOMPARE(timer.progressPercentage(), 0.0);
        timer.resetTimer();
        QVERIFY(f.audio->take().isEmpty());
        QVERIFY(timer.isGray());
        QCOMPARE(timer.progressPercentage(), 0.0);
    }

    void aStartReplacesTheRunningPeriodSilently()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        timer.startBreak(5);
        f.clock->advanceMs(60'000);
        timer.tick();
        f.audio->take();
        timer.startWorking(30);
        QCOMPARE(f.audio->take(), (QStringList{QStringLiteral("cue work_start"),
                                               QStringLiteral("loop work_tick 1")}));
        QCOMPARE(timer.totalTime(), 1800);
        QCOMPARE(timer.timeRemaining(), 1800);
        QVERIFY(!timer.isGray());
    }

    void lengthsComeFromTheSettingsAtCreation()
    {
        ContextFixture f;
        f.context->settings().set(&Settings::setWorkDuration, 40);
        TimerEngine& timer = f.context->timer();
        f.context->settings().set(&Settings::setWorkDuration, 10);
        timer.startWorking();
        QCOMPARE(timer.totalTime(), 2400);
        QCOMPARE(timer.r1Duration(), 40 * 2 / 25.0);
    }

    void anEmptyWorkDurationFallsBackToTheReferenceLength()
    {
        ContextFixture f;
        f.context->settings().set(&Settings::setWorkDuration, std::nullopt);
        f.context->timer().startWorking();
        QCOMPARE(f.context->timer().totalTime(), 1500);
    }

    // A screen reader hears the countdown once a minute, and at once when the
    // period starts, turns into a break, ends or stops.
    void countdownSpeech_data()
    {
        QTest::addColumn<int>("stopAfterSeconds"); // 0: run to the end
        QTest::addColumn<QStringList>("said");
        QTest::newRow("run to the end")
            << 0 << QStringList{u"idle 0"_s,  u"work 3"_s,  u"work 2"_s, u"work 1"_s,
                                u"break 2"_s, u"break 1"_s, u"idle 0"_s};
        QTest::newRow("stopped within a minute")
            << 70 << QStringList{u"idle 0"_s, u"work 3"_s, u"work 2"_s, u"idle 0"_s};
    }
    void countdownSpeech()
    {
        QFETCH(int, stopAfterSeconds);
        QFETCH(QStringList, said);
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        MinuteCountdown speech;
        QStringList heard;
        const auto listen = [&] {
            if (const auto line = speech.next(timer.pomodoroState(), timer.timeRemaining())) {
                const char* state = line->state == TimerEngine::State::Working    ? "work"
                                    : line->state == TimerEngine::State::Breaking ? "break"
                                                                                  : "idle";
                heard << u"%1 %2"_s.arg(QLatin1String(state)).arg(line->minutesLeft);
            }
        };
        listen();
        timer.startWorking(3, [&] { timer.startBreak(2); });
        listen();
        for (int second = 1; second <= 6 * 60; ++second) {
            f.clock->advanceMs(1000);
            timer.tick();
            if (second == stopAfterSeconds) {
                timer.cancelTimer();
            }
            listen();
        }
        QCOMPARE(heard, said);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTimerEngine)
#include "TestTimerEngine.moc"
