/*
 * Drives a TimerRemote against a fixture context and checks what a caller outside the window sees.
 * Each table row first brings the remote into a starting state, then makes one call and compares
 * the refusal, the new status and the click log. Other tests count the change signals while the
 * clock is moved by hand, a second and a tick at a time, and check how a status is written as
 * JSON, as text and as properties. The clock and the timer belong to the fixture's context, so a
 * test has to move the clock before it ticks.
 */
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/TimerRemote.h"
#include "core/timer/TimerEngine.h"

#include <QSignalSpy>

using namespace hourbloom;

namespace {

enum class Before
{
    Idle,
    Working,
    OnBreak,
};

enum class Call
{
    Start,
    Break,
    UsualBreak,
    Stop,
    Squash,
    StartOrSquash,
};

// Reaches the state through the remote itself, so a start or a break here logs a click of its own;
// count clicks only after this has run. It returns nothing because QCOMPARE leaves a failing
// function with a plain return.
void put(TimerRemote& remote, Before before)
{
    switch (before) {
    case Before::Idle:
        return;
    case Before::Working:
        QCOMPARE(remote.start(), TimerRemote::Refusal::None);
        return;
    case Before::OnBreak:
        QCOMPARE(remote.takeBreak(5), TimerRemote::Refusal::None);
        return;
    }
}

// Only Call::Break uses the minutes; for the other calls the value in the table has no effect.
TimerRemote::Refusal make(TimerRemote& remote, Call call, qint64 minutes)
{
    switch (call) {
    case Call::Start:
        return remote.start();
    case Call::Break:
        return remote.takeBreak(minutes);
    case Call::UsualBreak:
        return remote.takeUsualBreak();
    case Call::Stop:
        return remote.stop();
    case Call::Squash:
        return remote.squash();
    case Call::StartOrSquash:
        return remote.startOrSquash();
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers that check
    // enum switches can point out a new call that was not added.
    return TimerRemote::Refusal::None;
}

} // namespace

// These stand outside the unnamed namespace because the macro has to be used at global scope, and
// before the data functions that use the types as columns.
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(TimerRemote::Refusal)
Q_DECLARE_METATYPE(TimerStatus)

class TestTimerRemote final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Calls from outside the window follow its buttons' rules and log the same
    // clicks; a refused call changes nothing and logs nothing.
    void callsFollowTheButtons_data()
    {
        // The state is the one expected after the call. An empty click means that the call is
        // refused and must leave no trace.
        QTest::addColumn<Before>("before");
        QTest::addColumn<Call>("call");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<TimerRemote::Refusal>("refusal");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("click");
        using R = TimerRemote::Refusal;
        // The minutes are written 0LL because a row's values must have exactly the type of their
        // column, here qint64; a plain 0 would be an int.
        QTest::newRow("start") << Before::Idle << Call::Start << 0LL << R::None << "working"
                               << "Work";
        // The break is replaced, not stopped first: one "Work" click is expected and no "Stop".
        QTest::newRow("start over a break")
            << Before::OnBreak << Call::Start << 0LL << R::None << "working"
            << "Work";
        QTest::newRow("start while working")
            << Before::Working << Call::Start << 0LL << R::Working << "working"
            << "";
        QTest::newRow("a break of one minute")
            << Before::Idle << Call::Break << 1LL << R::None << "break"
            << "Break";
        // 1440 minutes is 24 * 60, the longest break accepted; the row with 1441 is the first
        // value past it.
        QTest::newRow("a break of a day")
            << Before::Working << Call::Break << 1440LL << R::None << "break"
            << "Break";
        // Bad minutes are refused before anything is touched, so the work period goes on.
        QTest::newRow("a break of no minutes")
            << Before::Working << Call::Break << 0LL << R::BadMinutes << "working"
            << "";
        QTest::newRow("a break longer than a day")
            << Before::Idle << Call::Break << 1441LL << R::BadMinutes << "idle"
            << "";
        // Five minutes would be a valid length, so this refusal comes from the running break
        // alone.
        QTest::newRow("a break during a break")
            << Before::OnBreak << Call::Break << 5LL << R::OnBreak << "break"
            << "";
        QTest::newRow("the usual break")
            << Before::Idle << Call::UsualBreak << 0LL << R::None << "break"
            << "Break";
        // Stopping a work period is logged under the same label as squashing it; only a stopped
        // break gives "Stop".
        QTest::newRow("stop work") << Before::Working << Call::Stop << 0LL << R::None << "idle"
                                   << "Squash";
        QTest::newRow("stop a break") << Before::OnBreak << Call::Stop << 0LL << R::None << "idle"
                                      << "Stop";
        QTest::newRow("stop nothing") << Before::Idle << Call::Stop << 0LL << R::Idle << "idle"
                                      << "";
        QTest::newRow("squash") << Before::Working << Call::Squash << 0LL << R::None << "idle"
                                << "Squash";
        // Squash is for work periods only. The break keeps running, while the plain stop above
        // would have ended it.
        QTest::newRow("squash a break")
            << Before::OnBreak << Call::Squash << 0LL << R::NotWorking << "break"
            << "";
        QTest::newRow("start or squash, idle")
            << Before::Idle << Call::StartOrSquash << 0LL << R::None << "working"
            << "Work";
        QTest::newRow("start or squash, working")
            << Before::Working << Call::StartOrSquash << 0LL << R::None << "idle"
            << "Squash";
        // A break counts as not working, so this call starts work over it and does not end the
        // break and go idle.
        QTest::newRow("start or squash, on a break")
            << Before::OnBreak << Call::StartOrSquash << 0LL << R::None << "working"
            << "Work";
    }
    void callsFollowTheButtons()
    {
        QFETCH(Before, before);
        QFETCH(Call, call);
        QFETCH(qint64, minutes);
        QFETCH(TimerRemote::Refusal, refusal);
        QFETCH(QString, state);
        QFETCH(QString, click);
        ContextFixture f;
        TimerRemote remote(*f.context);
        put(remote, before);
        // Taken after the starting state is set up, so the click logged by that step is not
        // counted as the call's.
        const qsizetype clicksBefore = f.context->statistics().clicks().size();
        const TimerRemote::Status statusBefore = remote.status();
        QCOMPARE(make(remote, call, minutes), refusal);
        QCOMPARE(remote.status().state, state);
        const QList<ClickRecord>& clicks = f.context->statistics().clicks();
        if (click.isEmpty()) {
            QCOMPARE(clicks.size(), clicksBefore);
            // The whole status can be compared, the remaining seconds included, because nothing
            // moves the clock between the two readings.
            QCOMPARE(remote.status(), statusBefore);
            QVERIFY(!TimerRemote::refusalText(refusal).isEmpty());
        } else {
            // Exactly one more: a period that is replaced must not add a click for its own end.
            QCOMPARE(clicks.size(), clicksBefore + 1);
            QCOMPARE(clicks.last().label, click);
        }
        // The length must be the one asked for: 1 minute gives 60 seconds and 1440 minutes give
        // 86400.
        if (call == Call::Break && refusal == TimerRemote::Refusal::None) {
            QCOMPARE(remote.status().remaining, int(minutes * 60));
        }
    }

    // A panel is told of a new state or phase and of each new minute, never of
    // each second.
    void panelsAreToldOncePerMinute()
    {
        ContextFixture f;
        TimerRemote remote(*f.context);
        QSignalSpy told(&remote, &TimerRemote::statusChanged);
        QCOMPARE(remote.start(), TimerRemote::Refusal::None);
        QCOMPARE(told.size(), 1);
        QCOMPARE(remote.status().phase, QStringLiteral("r1"));
        // Stops one second short of the first full minute, so the start remains the only signal:
        // 1500 - 59 leaves 1441 seconds.
        for (int second = 1; second <= 59; ++second) {
            f.clock->advanceMs(1000);
            f.context->timer().tick();
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(remote.status().remaining, 25 * 60 - 59);
        f.clock->advanceMs(1000);
        f.context->timer().tick();
        QCOMPARE(told.size(), 2);
        QCOMPARE(remote.status().elapsed, 60);
        // r1 is the first two minutes of 25; the next phase is told at once.
        for (int second = 61; second <= 121; ++second) {
            // Second 120 still belongs to r1 and gives the signal for the minute; second 121 opens
            // w1 and gives one for the phase. Together with the two before, that makes four.
            f.clock->advanceMs(1000);
            f.context->timer().tick();
        }
        QCOMPARE(remote.status().phase, QStringLiteral("w1"));
        QCOMPARE(told.size(), 4); // minute two, then the phase a second later
        QCOMPARE(remote.stop(), TimerRemote::Refusal::None);
        QCOMPARE(told.size(), 5);
        // Stopping clears the times and the phase, and the stopped period adds to neither count.
        QCOMPARE(remote.status(), (TimerStatus{QStringLiteral("idle"), 0, 0, {}, {}, 0, 0}));
    }

    void statusLines_data()
    {
        QTest::addColumn<TimerStatus>("status");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle")
            << TimerStatus{QStringLiteral("idle"), 0, 0, {}, {}, 6, 120}
            << QByteArray("{\"state\":\"idle\",\"remaining\":0,\"phase\":\"\",\"todo\":\"\","
                          "\"day\":6,\"total\":120}")
            << QStringLiteral("idle; 6 today, 120 in all");
        // 1234 seconds are 20 * 60 + 34, shown as 20:34. The line break in the title is escaped in
        // the JSON, which keeps it on one line, and dropped from the text.
        QTest::newRow("a to-do with quotes")
            << TimerStatus{QStringLiteral("working"),       1234, 266, QStringLiteral("r1"),
                           QStringLiteral("写 \"周报\"\n"), 1,    2}
            << QByteArray("{\"state\":\"working\",\"remaining\":1234,\"phase\":\"r1\","
                          "\"todo\":\"写 \\\"周报\\\"\\n\",\"day\":1,\"total\":2}")
            << QStringLiteral("working, 20:34 left (r1): 写 \"周报\"; 1 today, 2 in all");
    }
    void statusLines()
    {
        QFETCH(TimerStatus, status);
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(QString::fromUtf8(status.jsonLine()), QString::fromUtf8(json));
        QCOMPARE(status.text(), text);
        // The properties must carry every field that equality looks at, among them the elapsed
        // seconds, which the JSON line leaves out.
        QCOMPARE(TimerStatus::fromProperties(status.properties()), status);
    }

    // What another program sends as a status is read only when whole.
    void aStatusFromTheBusIsChecked_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // An invalid QVariant stands for taking the property out, not for storing an empty value.
        QTest::newRow("missing") << QStringLiteral("State") << QVariant();
        QTest::newRow("a number for a text") << QStringLiteral("Phase") << QVariant(7);
        QTest::newRow("negative seconds") << QStringLiteral("Remaining") << QVariant(-1);
        // A day has 86400 seconds, so this is the first value out of range.
        QTest::newRow("more than a day") << QStringLiteral("Elapsed") << QVariant(86401);
        QTest::newRow("a text for a count")
            << QStringLiteral("DayCount") << QVariant(QStringLiteral("six"));
    }
    void aStatusFromTheBusIsChecked()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QVariantMap properties =
            TimerStatus{QStringLiteral("idle"), 0, 0, {}, {}, 0, 0}.properties();
        // The untouched map must be accepted first; otherwise the refusal below could have another
        // cause than the one changed property.
        QVERIFY(TimerStatus::fromProperties(properties));
        if (value.isValid()) {
            properties.insert(property, value);
        } else {
            properties.remove(property);
        }
        QVERIFY(!TimerStatus::fromProperties(properties));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTimerRemote)
#include "TestTimerRemote.moc"
