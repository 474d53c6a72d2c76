#include "ContextFixture.h"
#include "TestMain.h"
#include "core/common/CheckedNumber.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/common/ThemeColors.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimetableTemplates.h"
#include "core/shell/HomePage.h"
#include "core/store/JsonStorage.h"
#include "core/store/Settings.h"
#include "core/store/StorageKeys.h"
#include "core/timer/TimerEngine.h"

#include <cmath>
#include <limits>

using namespace hourbloom;

// Numbers from stored JSON and typed text that no integer or length can hold:
// each must read as not set, never reach a cast, and never drive work.
class TestHostileNumbers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false")); }
    // Qt Test also calls this after a failed row, so the filter does not outlive the row that set
    // it.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void integers_data()
    {
        // Refused rows carry 0 as the expected value only to fill the column; integers() does not
        // compare it.
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        const qint64 big = checked::maxExact;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("a plain id")
            << 1765800000000.0 << -big << big << true << qint64(1765800000000);
        QTest::newRow("a fraction rounds down") << 2.7 << -big << big << true << qint64(2);
        // Rounding is a floor, not a truncation: a plain cast would turn -2.5 into -2.
        QTest::newRow("a negative fraction too") << -2.5 << -big << big << true << qint64(-3);
        QTest::newRow("the largest exact") << double(big) << -big << big << true << big;
        QTest::newRow("beyond exact") << double(big) * 2 << -big << big << false << qint64(0);
        QTest::newRow("1e300") << 1e300 << -big << big << false << qint64(0);
        QTest::newRow("-1e300") << -1e300 << -big << big << false << qint64(0);
        // One more than the largest qint64. Casting it would be undefined behaviour, so the range
        // has to be checked while the value is still a double.
        QTest::newRow("2^63") << 9223372036854775808.0 << -big << big << false << qint64(0);
        // Comparisons such as value < min and value > max are both false for NaN, so a range test
        // written that way alone would let it through.
        QTest::newRow("NaN") << nan << -big << big << false << qint64(0);
        QTest::newRow("infinity") << inf << -big << big << false << qint64(0);
        QTest::newRow("-infinity") << -inf << -big << big << false << qint64(0);
        QTest::newRow("below the range") << -1.0 << qint64(0) << qint64(99) << false << qint64(0);
        QTest::newRow("above the range") << 100.0 << qint64(0) << qint64(99) << false << qint64(0);
        // The range holds for the rounded number: 99.9 is above 99, but its floor is 99 and fits.
        QTest::newRow("at the top") << 99.9 << qint64(0) << qint64(99) << true << qint64(99);
    }

    void integers()
    {
        QFETCH(double, value);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        const std::optional<qint64> result = checked::integer(value, min, max);
        // A failing QCOMPARE returns from the slot, so the dereference below is reached only when
        // a value is present.
        QCOMPARE(result.has_value(), ok);
        if (ok) {
            QCOMPARE(*result, expected);
        }
        // The same through a JSON value; a text never counts as a number.
        QCOMPARE(checked::integer(QJsonValue(value), min, max), result);
        QVERIFY(!checked::integer(QJsonValue(QString::number(value)), min, max));
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "25" << true << 25.0;
        QTest::newRow("blanks and a fraction") << " 12.5 " << true << 12.5;
        // A well-formed number, refused because it lies outside the 0 to 1440 that typedText()
        // passes. The next two are words that Qt's own text conversion accepts as doubles, so a
        // successful conversion alone is not enough.
        QTest::newRow("1e300") << "1e300" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("negative") << "-3" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("words") << "soon" << false << 0.0;
    }

    void typedText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, expected);
        const std::optional<double> result = checked::real(QStringView(text), 0, 1440);
        QCOMPARE(result.has_value(), ok);
        if (ok) {
            QCOMPARE(*result, expected);
        }
    }

    // Stored todos with numbers no record can hold: read as not set, written
    // back exactly as stored, and planning them does no work for them.
    void hostileStoredTodos_data()
    {
        // The member is spliced into the record as raw JSON, and field names the key whose stored
        // value must come back unchanged.
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("field");
        QTest::newRow("id 1e300") << QByteArray(R"("id":1e300)") << "id";
        // Below 2^53, so a double holds it exactly. What makes it hostile is its distance from the
        // clock: ids continued from the largest stored one would start from here.
        QTest::newRow("an id far ahead of the clock")
            << QByteArray(R"("id":9000000000000000)") << "id";
        QTest::newRow("priority -1e300") << QByteArray(R"("priority":-1e300)") << "priority";
        QTest::newRow("taskId 1e308") << QByteArray(R"("taskId":1e308)") << "taskId";
        QTest::newRow("a done time past 2^63")
            << QByteArray(R"("doneTime":92233720368547758070)") << "doneTime";
        QTest::newRow("an estimate of a million")
            << QByteArray(R"("estPomo":[1000000])") << "estPomo";
        QTest::newRow("an estimate of a hundred million")
            << QByteArray(R"("estPomo":[100000000])") << "estPomo";
        QTest::newRow("a negative estimate") << QByteArray(R"("estPomo":[-4])") << "estPomo";
        // 99 times "1," and a closing 1 make 100 entries. Each is small; it is the length of the
        // list that is out of bounds.
        QTest::newRow("a hundred re-estimates")
            << QByteArray("\"estPomo\":[" + QByteArray("1,").repeated(99) + "1]") << "estPomo";
        QTest::newRow("real pomodoros past the bound")
            << QByteArray(R"("realPomo":[2,1000])") << "realPomo";
    }

    void hostileStoredTodos()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, field);
        ContextFixture f;
        // One second before now, so the ordinary id cannot equal the one next() must give. That
        // later check is an exact match, which needs a clock that stands still between the calls.
        const qint64 today = f.clock->nowMs() - 1000;
        QByteArray record = "{\"id\":" + QByteArray::number(today) + "," + member +
                            ",\"activityTitle\":\"x\",\"status\":\"done\"}";
        // In the id's row the hostile number is the record's own id.
        if (field == u"id") {
            // The record is rebuilt because splicing the member in would leave two "id" keys in
            // one object.
            record = "{" + member + ",\"activityTitle\":\"x\",\"status\":\"done\"}";
        }
        const QByteArray stored = "[" + record + "]";
        // Stored before HomePage is built, so the page finds the record when it reads its lists.
        QVERIFY(f.context->store().setUtf8(StorageKeys::TODO, stored).ok());

        HomePage home(*f.context);
        QCOMPARE(home.lists().todos().size(), 1);
        const Todo& todo = home.lists().todos().first();
        const QJsonObject written = todo.toJson();
        const QJsonObject original = QJsonDocument::fromJson(stored).array().first().toObject();
        QCOMPARE(written.value(field), original.value(field));

        // A new record's id still comes from the clock, whatever was stored.
        QCOMPARE(f.context->ids().next(), f.clock->nowMs());

        const qint64 day = dates::getDayStart(f.clock->nowMs());
        const TodoList todos{todo};
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(day, timetable::defaults(QStringLiteral("work")), {});
        // Two is a ceiling on work, not an exact result: an estimate of 1000000 taken at its word
        // would ask for a million segments.
        QVERIFY(segments::allocateTodoSegments(day, todos, segments).size() <= 2);
        QVERIFY(segments::buildActualSegments(todos).size() <= 2);
    }

    void hostileSettings()
    {
        // Starts from the defaults and replaces only the hostile fields, so a wrong result can be
        // traced to one of them.
        QJsonObject record = Settings::defaults();
        QJsonObject durations;
        durations.insert(QLatin1String("workDuration"), 1e300);
        durations.insert(QLatin1String("breakDuration"), -5);
        record.insert(QLatin1String("durations"), durations);
        record.insert(QLatin1String("leftWidth"), 1e300);
        record.insert(QLatin1String("miniModeRefactor"), 1e300);
        const Settings settings(record);
        // A refused duration reads as not set, whereas the two widths below fall back to a usable
        // number, 100 and 1.
        QVERIFY(!settings.workDuration());
        QVERIFY(!settings.breakDuration());
        QCOMPARE(settings.leftWidth(), 100.0);
        QCOMPARE(settings.miniModeRefactor(), 1.0);

        // Lengths typed in the settings page.
        for (const char* text : {"1e300px", "1e300", "infpx", "nan", "-2px"}) {
            // These are loop values rather than rows, so the text is passed as the failure message
            // to show which one was accepted.
            QVERIFY2(!theme::resolveLengthPx(QString::fromLatin1(text)), text);
        }
        QCOMPARE(theme::resolveLengthPx(u"200px"), 200.0);
        QVERIFY(!theme::resolveColor(u"rgba(1, 2, 3, nan)"));
    }

    void hostileTimerLengths_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("negative") << -1.0;
    }

    void hostileTimerLengths()
    {
        QFETCH(double, minutes);
        ContextFixture f;
        TimerEngine& timer = f.context->timer();
        timer.startWorking(minutes);
        // Total time is in seconds: a refused length gives the 25 minute default, 1500, and the
        // break after it 5 minutes, 300.
        QCOMPARE(timer.totalTime(), 25 * 60);
        timer.startBreak(minutes);
        QCOMPARE(timer.totalTime(), 5 * 60);
        // The break started above is ended before the fixture goes out of scope.
        timer.cancelTimer();
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp has its
// generated code compiled in that same .cpp.
HOURBLOOM_CORE_TEST_MAIN(TestHostileNumbers)
#include "TestHostileNumbers.moc"
