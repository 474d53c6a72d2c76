/*
 * Checks the text form of a pomodoro sequence and the runner that plays it on the timer. parse()
 * turns the text into steps or an error, and SequenceRunner starts those steps one after another
 * as the TimerEngine finishes each period. Time comes from the fixture's clock: a test advances it
 * and then calls tick(), so minutes pass at once. Sounds are read from the fixture's audio log.
 */
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"

#include <QSignalSpy>

using namespace hourbloom;
using sequence::Step;

// Lets QVariant carry a list of steps, which the test's data columns need. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<hourbloom::sequence::Step>)

class TestPomodoroSequence final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("error");
        const QString allowed = QStringLiteral(". Allowed break times: 02, 05, 15, 30");
        QTest::newRow("the panel's own")
            << sequence::initialText << QList<Step>{{true, 25}, {false, 5}, {true, 25}, {false, 5},
                                                    {true, 25}, {false, 5}, {true, 25}, {false, 15}}
            << QString();
        QTest::newRow("5 pads to 05")
            << QStringLiteral("🍅+5") << QList<Step>{{true, 25}, {false, 5}} << QString();
        QTest::newRow("blanks around items")
            << QStringLiteral("  🍅 +  30 ") << QList<Step>{{true, 25}, {false, 30}} << QString();
        QTest::newRow("text before the first digit is ignored")
            << QStringLiteral("go: 2+🍅") << QList<Step>{{false, 2}, {true, 25}} << QString();
        QTest::newRow("10 is not a break") << QStringLiteral("🍅+10") << QList<Step>{}
                                           << QStringLiteral("Invalid break time: 10") + allowed;
        // The + leaves an empty last item, which is refused as a break time; hence nothing stands
        // after the colon in the message.
        QTest::newRow("a trailing +") << QStringLiteral("🍅+05+") << QList<Step>{}
                                      << QStringLiteral("Invalid break time: ") + allowed;
        // No steps and no error either, so a caller has to check for an empty list as well as for
        // a message.
        QTest::newRow("only text") << QStringLiteral("nothing here") << QList<Step>{} << QString();
        // Blanks are trimmed around an item but not inside it, so "0 5" does not become 05.
        QTest::newRow("digits in odd places")
            << QStringLiteral("🍅+0 5") << QList<Step>{}
            << QStringLiteral("Invalid break time: 0 5") + allowed;
        // 150 repeats of two steps and one last pomodoro make 301.
        QTest::newRow("longer than any day")
            << QStringLiteral("🍅+05+").repeated(150) + QStringLiteral("🍅") << QList<Step>{}
            << QStringLiteral("A sequence of 301 steps is longer than any day.");
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(QList<Step>, steps);
        QFETCH(QString, error);
        const sequence::Parsed parsed = sequence::parse(text, QStringLiteral("25"));
        QCOMPARE(parsed.steps, steps);
        QCOMPARE(parsed.error, error);
    }

    void inserting()
    {
        // A blank text gives just the new pair; otherwise the pair is joined on with a +.
        QCOMPARE(sequence::withAnotherPomodoro(QStringLiteral("  ")), QStringLiteral("🍅+05"));
        QCOMPARE(sequence::withAnotherPomodoro(QStringLiteral("🍅")), QStringLiteral("🍅+🍅+05"));
    }

    void aWholeSequenceRuns()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        SequenceRunner runner(timer, f.context->sounds());
        QSignalSpy running(&runner, &SequenceRunner::runningChanged);
        // One minute of work, then a two-minute break.
        const sequence::Parsed parsed =
            sequence::parse(QStringLiteral("🍅+02"), QStringLiteral("1"));
        QVERIFY(parsed.error.isEmpty());
        // Sounds from before the run are taken out first, so the checks below see what the run
        // itself played.
        f.audio->take();
        runner.start(parsed.steps);
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.first().first().toBool(), true);
        QVERIFY(timer.isWorking());
        QVERIFY(timer.isFromSequence());
        QVERIFY(f.audio->events.contains(QStringLiteral("cue work_start")));
        // Sixty steps of 1000 ms are the one minute of work. The clock has to move before each
        // tick, which reads the new time.
        for (int s = 0; s < 60; ++s) {
            f.clock->advanceMs(1000);
            timer.tick();
        }
        QVERIFY(timer.isBreaking());
        // Steps count from 0, so 1 is the break. The work number already reads 2 here, although
        // this sequence has a single work step.
        QCOMPARE(runner.currentStep(), 1);
        QCOMPARE(runner.workNumber(), 2);
        // The sequence's breaks start silently.
        QVERIFY(!f.audio->events.contains(QStringLiteral("cue break_start")));
        for (int s = 0; s < 120; ++s) {
            f.clock->advanceMs(1000);
            timer.tick();
        }
        QVERIFY(!runner.isRunning());
        QVERIFY(!timer.isActive());
        // One signal for the start and one for the end: going from work to break must not look
        // like a stop and a new start.
        QCOMPARE(running.size(), 2);
        QCOMPARE(running.last().first().toBool(), false);
        QVERIFY(f.audio->events.contains(QStringLiteral("cue break_end")));
    }

    void aFirstBreakSoundsItsStartAndStopEndsIt()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        SequenceRunner runner(timer, f.context->sounds());
        f.audio->take();
        runner.start({{false, 2}, {true, 25}});
        // White noise is allowed for the run; the first step sounds its own start.
        QVERIFY(f.audio->events.contains(QStringLiteral("cue break_start")));
        QVERIFY(timer.isBreaking());
        runner.stop();
        QVERIFY(!timer.isActive());
        QVERIFY(!runner.isRunning());
        // A stale completion of the stopped run moves nothing.
        runner.start({{true, 1}});
        runner.stop();
        QVERIFY(!runner.isRunning());
    }

    void stopWithoutARunEndsThePlainPeriod()
    {
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        SequenceRunner runner(timer, f.context->sounds());
        QSignalSpy running(&runner, &SequenceRunner::runningChanged);
        // Started on the timer directly, so the runner has no run of its own when stop() is
        // called.
        timer.startWorking();
        f.clock->advanceMs(60'000);
        timer.tick();
        // Empties the log of the period's own sounds, as the comparison below is with the exact
        // list and its order.
        f.audio->take();
        runner.stop();
        QVERIFY(!timer.isActive());
        QVERIFY(timer.isGray());
        // Ended as a stopped run: the work end and no noise afterwards.
        QCOMPARE(f.audio->take(),
                 (QStringList{QStringLiteral("cue work_end"), QStringLiteral("stop")}));
        // The signal comes with false although no run was ever announced, so a listener must cope
        // with an end that had no start.
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.first().first().toBool(), false);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestPomodoroSequence)
#include "TestPomodoroSequence.moc"
