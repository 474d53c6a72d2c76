#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "common/DateHelpers.h"
#include "dayplan/TimeBlocks.h"
#include "dayplan/TimeTableView.h"
#include "kit/RoundButton.h"
#include "shell/HomeController.h"
#include "shell/HomeView.h"

#include <QApplication>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

qint64 at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

struct Page
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:07:00+01:00")};
    std::unique_ptr<HomeView> view;

    Page()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        fixture.context->settings();
        view = std::make_unique<HomeView>(*fixture.context);
        view->resize(1200, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    HomeController& home() const { return view->controller(); }
    TimeTableView& panel() const { return view->timetableView(); }
    TimeBlocks& timeline() const { return panel().timeline(); }
};

} // namespace

class TestTimeTableView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void theWorkDayIsDrawnWithItsTicksAndTheTime()
    {
        Page p;
        TimeBlocks& t = p.timeline();
        QCOMPARE(dates::formatHourMinute(t.range().start), QStringLiteral("06:00"));
        QCOMPARE(dates::formatHourMinute(t.range().end), QStringLiteral("00:00"));
        // The scale fills the area but its 50 pixels: 18 hours of minutes.
        QVERIFY(t.pxPerMinute() > 0);
        QVERIFY(qAbs(t.yOf(t.range().end) - t.yOf(t.range().start) - (t.height() - 50)) < 2);
        // 10:07 is on the line, which swings while shown.
        QVERIFY(t.nowLine().has_value());
        QVERIFY(qAbs(*t.nowLine() - t.yOf(at("2026-12-15T10:07:00+01:00"))) < 0.5);
        QVERIFY(t.isSwinging());
        // Work segments from 09:00, numbered from 1.
        QVERIFY(!t.segments().isEmpty());
        QCOMPARE(t.segments().first().pomoIndex, 1);

        // Another day: no line, nothing swings.
        p.home().navigateDate(QStringLiteral("prev"));
        QVERIFY(!t.nowLine().has_value());
        p.home().navigateDate(QStringLiteral("today"));
        QVERIFY(t.nowLine().has_value());
        p.view->hide();
        QVERIFY(!t.isSwinging());
    }

    void plannedEntriesHaveTheirTips()
    {
        Page p;
        Activity a = p.home().operations().newTodoActivity();
        a.title.set(QStringLiteral("Write"));
        a.estPomoI.set(QStringLiteral("2"));
        const qint64 id = *a.id;
        p.home().addActivity(std::move(a));
        p.fixture.clock->advanceMs(1000);
        p.home().pickActivityTodo(id);
        TimeBlocks& t = p.timeline();
        QCOMPARE(t.planned().size(), 2);
        const TodoSegment& second = t.planned()[1];
        const QRectF box =
            t.boxOf(TimeBlocks::plannedLeft, TimeBlocks::columnWidth, second.start, second.end);
        QCOMPARE(t.tipAt(box.center().toPoint()), QStringLiteral("Write - 第2个番茄 (估计分配)"));
    }

    void theTypeSwitches()
    {
        Page p;
        RoundButton& type = p.panel().typeButton();
        QCOMPARE(type.toolTip(), QStringLiteral("切换到娱乐时间表"));
        QTest::mouseClick(&type, Qt::LeftButton);
        QCOMPARE(p.home().timetables().type(), QStringLiteral("entertainment"));
        QCOMPARE(type.toolTip(), QStringLiteral("切换到工作时间表"));
        QCOMPARE(dates::formatHourMinute(p.timeline().range().start), QStringLiteral("00:00"));
    }
};

HOURBLOOM_TEST_MAIN(TestTimeTableView, QApplication)
#include "TestTimeTableView.moc"
