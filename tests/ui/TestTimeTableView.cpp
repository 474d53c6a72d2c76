#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/common/DateHelpers.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimelineScale.h"
#include "core/shell/HomePage.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/dayplan/TimeTableEditor.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/kit/RoundButton.h"
#include "ui/shell/HomeView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolTip>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

struct Page
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:07:00+01:00")};
    HomePage* page = nullptr;
    std::unique_ptr<HomeView> view;

    Page()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        fixture.context->settings();
        auto built = std::make_unique<HomePage>(*fixture.context);
        page = built.get();
        view = std::make_unique<HomeView>(*fixture.context, std::move(built));
        view->resize(1200, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // The marker swings only in the active window.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }
    HomePage& home() const { return *page; }
    TimeTableView& panel() const { return child<TimeTableView>(*view); }
    TimeBlocks& timeline() const { return child<TimeBlocks>(*view, QStringLiteral("timeBlocks")); }
    RoundButton& button(const char* name) const
    {
        return child<RoundButton>(panel(), QString::fromLatin1(name));
    }

    // What the timeline draws, worked out from the stored day by the same pure
    // functions, so that a test knows where to point.
    struct Drawn
    {
        TimelineGeometry geometry;
        PomodoroSegments segments;
        TodoSegments planned;
    };
    Drawn drawn() const
    {
        HomePage& h = home();
        const qint64 day = h.dates().appDateTimestamp();
        const TimetableBlocks blocks = h.timetables().blocks();
        Drawn d;
        d.geometry = TimelineGeometry(timeline().size(), timeline::timeRange(day, blocks));
        d.segments = segments::buildPomodoroSegments(day, blocks, h.lists().viewedSchedules());
        d.planned =
            segments::displayedAllocation(day, h.lists().viewedTodos(), d.segments, {}).entries;
        return d;
    }

    // A to-do picked into today; its todo's id.
    qint64 pick(const QString& title, const QString& estimate, PomoType type = PomoType::Tomato)
    {
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(title);
        a.estPomoI.set(estimate);
        a.pomoType.set(type);
        const qint64 activity = *a.id;
        home().lists().act(&ActivityOperations::addActivity, std::move(a));
        fixture.clock->advanceMs(1000);
        home().lists().act(&ActivityOperations::pickActivityTodo, activity);
        fixture.clock->advanceMs(1000);
        return *home().lists().todos().last().id;
    }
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
        const TimelineGeometry g = p.drawn().geometry;
        QCOMPARE(dates::formatHourMinute(g.range().start), QStringLiteral("06:00"));
        QCOMPARE(dates::formatHourMinute(g.range().end), QStringLiteral("00:00"));
        // The scale fills the area but its 50 pixels: 18 hours of minutes.
        QCOMPARE(g.size(), t.size());
        QVERIFY(g.pxPerMinute() > 0);
        QVERIFY(qAbs(g.yOf(g.range().end) - g.yOf(g.range().start) - (t.height() - 50)) < 2);
        // 10:07 is on the line, which swings while shown.
        const auto line = [&] { return t.property("nowLine"); };
        QVERIFY(line().isValid());
        QVERIFY(qAbs(line().toDouble() - g.yOf(at("2026-12-15T10:07:00+01:00"))) < 0.5);
        QTRY_VERIFY(t.property("swinging").toBool());
        // Work segments from 09:00, numbered from 1.
        const QList<PaintedPart> parts = t.accessibleParts();
        QVERIFY(!parts.isEmpty());
        const Page::Drawn d = p.drawn();
        QCOMPARE(d.segments.first().pomoIndex, 1);
        QCOMPARE(parts.first().rect, d.geometry.segmentBox(d.segments.first()).toAlignedRect());

        // Another day: no line, nothing swings.
        p.home().navigation().navigateDate(QStringLiteral("prev"));
        QVERIFY(!line().isValid());
        p.home().navigation().navigateDate(QStringLiteral("today"));
        QVERIFY(line().isValid());
        // Minimised: the next frame stops it; restored: it swings again.
        p.view->showMinimized();
        QTRY_VERIFY(!t.property("swinging").toBool());
        p.view->showNormal();
        QTRY_VERIFY(t.property("swinging").toBool());
        p.view->hide();
        QVERIFY(!t.property("swinging").toBool());
    }

    void plannedEntriesHaveTheirTips()
    {
        Page p;
        p.pick(QStringLiteral("Write"), QStringLiteral("2"));
        TimeBlocks& t = p.timeline();
        const Page::Drawn d = p.drawn();
        QCOMPARE(d.planned.size(), 2);
        const QPoint box = d.geometry.plannedBox(d.planned[1]).center().toPoint();
        QHelpEvent hover(QEvent::ToolTip, box, t.mapToGlobal(box));
        QApplication::sendEvent(&t, &hover);
        QCOMPARE(QToolTip::text(), QStringLiteral("Write - 第2个番茄 (估计分配)"));

        // An immersion block's pills lie over breaks too: their tip says what they are.
        p.pick(QStringLiteral("Deep"), QStringLiteral("4"), PomoType::Cherry);
        const Page::Drawn after = p.drawn();
        int pills = 0;
        for (const TodoSegment& entry : after.planned) {
            if (entry.pomoType == PomoType::Cherry) {
                ++pills;
                const QPoint pill = after.geometry.plannedBox(entry).center().toPoint();
                QHelpEvent over(QEvent::ToolTip, pill, t.mapToGlobal(pill));
                QApplication::sendEvent(&t, &over);
                QVERIFY2(QToolTip::text().startsWith(u"Deep - 第") &&
                             QToolTip::text().endsWith(u"（🍒 沉浸：四段 15 分钟，计作两个番茄）"),
                         qPrintable(QToolTip::text()));
            }
        }
        QCOMPARE(pills, 4);
    }

    void plannedPomodorosAreDraggedOntoWorkSegments()
    {
        Page p;
        const qint64 a = p.pick(QStringLiteral("A"), QStringLiteral("2"));
        const qint64 b = p.pick(QStringLiteral("B"), QStringLiteral("1"));
        const qint64 grape = p.pick(QStringLiteral("G"), QStringLiteral("1"), PomoType::Grape);
        TimeBlocks& t = p.timeline();
        const auto badge = [&](qint64 todo) {
            const Page::Drawn d = p.drawn();
            for (const TodoSegment& entry : d.planned) {
                if (entry.todoId == todo) {
                    return d.geometry.badge(entry).center().toPoint();
                }
            }
            return QPoint();
        };
        // The k-th work segment of a category.
        const auto work = [&](const QString& category, int k) {
            for (const PomodoroSegment& segment : p.drawn().segments) {
                if (segment.isWork() && segment.category == category && k-- == 0) {
                    return segment;
                }
            }
            return PomodoroSegment{};
        };
        const auto drag = [&](QPoint from, QPoint to) {
            QTest::mousePress(&t, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), t.mapToGlobal(QPointF(to)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&t, &move);
            QTest::mouseRelease(&t, Qt::LeftButton, {}, to);
        };
        const auto position = [&](qint64 todo) {
            for (const Todo& row : p.home().lists().todos()) {
                if (row.id.optional() == todo) {
                    return row.positionIndex.optional();
                }
            }
            return std::optional<qint64>();
        };
        const QString working = QStringLiteral("working");

        // B onto the sixth working segment: accepted, stored, drawn there.
        const PomodoroSegment sixth = work(working, 5);
        const TimelineGeometry g = p.drawn().geometry;
        drag(badge(b), g.segmentBox(sixth).center().toPoint());
        QVERIFY(position(b).has_value());
        QTRY_COMPARE(p.home().lists().todos().size(), qsizetype(3));
        bool drawnThere = false;
        for (const PaintedPart& part : t.accessibleParts()) {
            drawnThere = drawnThere || (part.name.startsWith(u"B - ") &&
                                        part.rect.center().y() > g.yOf(sixth.start) &&
                                        part.rect.center().y() < g.yOf(sixth.end));
        }
        QVERIFY(drawnThere);

        // A (two) onto the fifth: it would cover B's place, so it is refused.
        const std::optional<qint64> before = position(a);
        drag(badge(a), g.segmentBox(work(working, 4)).center().toPoint());
        QCOMPARE(position(a), before);

        // A grape belongs on living segments only.
        drag(badge(grape), g.segmentBox(work(working, 8)).center().toPoint());
        QCOMPARE(position(grape), std::nullopt);
        // And a drop on no segment does nothing.
        drag(badge(a), QPoint(t.width() - 5, t.height() - 5));
        QCOMPARE(position(a), before);
        QVERIFY(!t.property("dragging").toBool());
    }

    void aPomodoroIsMovedWithTheKeyboard()
    {
        Page p;
        const qint64 todo = p.pick(QStringLiteral("Keys"), QStringLiteral("1"));
        TimeBlocks& t = p.timeline();
        t.setFocus();
        QTest::keyClick(&t, Qt::Key_Down);
        QCOMPARE(t.property("keyEntry").toInt(), 0);
        const qint64 firstStart = p.drawn().planned[0].start;
        QTest::keyClick(&t, Qt::Key_Return);
        QVERIFY(t.property("dragging").toBool());
        QTest::keyClick(&t, Qt::Key_Down);
        QTest::keyClick(&t, Qt::Key_Down);
        QTest::keyClick(&t, Qt::Key_Return);
        QVERIFY(!t.property("dragging").toBool());
        QCOMPARE(p.home().lists().todos().last().id.optional(), std::optional<qint64>(todo));
        QVERIFY(p.home().lists().todos().last().positionIndex.has());
        QVERIFY(p.drawn().planned[0].start > firstStart);
        // Escape lets go without moving.
        QTest::keyClick(&t, Qt::Key_Return);
        QTest::keyClick(&t, Qt::Key_Up);
        QTest::keyClick(&t, Qt::Key_Escape);
        QVERIFY(!t.property("dragging").toBool());
    }

    void theEditorKeepsTheRowsInOrder()
    {
        Page p;
        TimeTableView& panel = p.panel();
        const int narrow = panel.width();
        RoundButton& edit = p.button("timetableEdit");
        QTest::mouseClick(&edit, Qt::LeftButton);
        TimeTableEditor& editor = child<TimeTableEditor>(panel, QStringLiteral("timeTableEditor"));
        QVERIFY(editor.isVisible());
        // The panel widens for the editor: every field of a row is whole.
        QTRY_VERIFY(panel.width() > narrow);
        for (const char* name : {"category0", "start0", "end0"}) {
            const QWidget& field = child<QWidget>(editor, QString::fromLatin1(name));
            QTRY_COMPARE(field.visibleRegion().boundingRect(), field.rect());
        }
        QCOMPARE(edit.toolTip(), QStringLiteral("完成编辑"));
        QVERIFY(!p.button("timetableType").isEnabled());
        QVERIFY(p.button("timetableReset").isEnabled());
        const auto field = [&](const QString& name) -> QTimeEdit& {
            return child<QTimeEdit>(editor, name);
        };
        RoundButton& add = child<RoundButton>(editor, QStringLiteral("addRow"));
        const auto stored = [&] { return p.home().timetables().blocks(); };

        // The whole day is planned: nothing to add, and the note says so.
        QVERIFY(!add.isEnabled());

        // A start before the previous start is held to it, and the previous end follows.
        field(QStringLiteral("start2")).setTime(QTime(5, 0));
        QCOMPARE(stored()[2].start, QStringLiteral("09:00"));
        QCOMPARE(stored()[1].end, QStringLiteral("09:00"));
        // An end pulls the following rows along.
        field(QStringLiteral("end0")).setTime(QTime(10, 0));
        QCOMPARE(stored()[1].start, QStringLiteral("10:00"));
        QCOMPARE(stored()[1].end, QStringLiteral("10:00"));
        QCOMPARE(field(QStringLiteral("start1")).time(), QTime(10, 0));

        // The last row goes; one can be added again, from its end.
        const qsizetype rows = stored().size();
        QTest::mouseClick(&child<RoundButton>(editor, QStringLiteral("deleteRow")), Qt::LeftButton);
        QCOMPARE(stored().size(), rows - 1);
        QVERIFY(add.isEnabled());
        QTest::mouseClick(&add, Qt::LeftButton);
        QCOMPARE(stored().size(), rows);
        QCOMPARE(stored().last().start, QStringLiteral("23:00"));
        QCOMPARE(stored().last().end, QStringLiteral("24:00"));
        QCOMPARE(stored().last().category, QStringLiteral("living"));

        // The reset asks first; yes brings the defaults back into the open editor.
        QTest::mouseClick(&p.button("timetableReset"), Qt::LeftButton);
        auto* question = panel.findChild<QMessageBox*>(QStringLiteral("resetQuestion"));
        QVERIFY(question && question->isVisible());
        QPushButton* yes = nullptr;
        for (QAbstractButton* button : question->buttons()) {
            if (button->text() == QStringLiteral("确定")) {
                yes = qobject_cast<QPushButton*>(button);
            }
        }
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY(!panel.findChild<QMessageBox*>(QStringLiteral("resetQuestion")));
        QCOMPARE(stored()[1].start, QStringLiteral("09:00"));
        QCOMPARE(field(QStringLiteral("start1")).time(), QTime(9, 0));

        QTest::mouseClick(&edit, Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        QTRY_COMPARE(panel.width(), narrow);
        QVERIFY(p.timeline().isVisible());
        QVERIFY(p.button("timetableType").isEnabled());
    }

    void theTypeSwitches()
    {
        Page p;
        RoundButton& type = p.button("timetableType");
        QCOMPARE(type.toolTip(), QStringLiteral("切换到娱乐时间表"));
        QTest::mouseClick(&type, Qt::LeftButton);
        QCOMPARE(p.home().timetables().type(), QStringLiteral("entertainment"));
        QCOMPARE(type.toolTip(), QStringLiteral("切换到工作时间表"));
        QCOMPARE(dates::formatHourMinute(p.drawn().geometry.range().start),
                 QStringLiteral("00:00"));
    }
};

HOURBLOOM_TEST_MAIN(TestTimeTableView, QApplication)
#include "TestTimeTableView.moc"
