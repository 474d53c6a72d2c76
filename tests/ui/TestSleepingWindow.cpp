// A window left open all day costs nothing while nobody looks at it: its
// animations (the idle period's drifting sky, the timeline's swinging marker)
// play only while it is shown and the active window, and go on from where
// they were when it comes back.
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/ActivityOperations.h"
#include "core/activities/NewActivities.h"
#include "core/shell/HomePage.h"
#include "ui/common/AnimationClock.h"
#include "ui/shell/HomeView.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QTimer>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// What ticks faster than once a second in `window`: running animation
// clocks, other timers and animations, by name.
QStringList ticking(const QWidget& window)
{
    QStringList found;
    for (const AnimationClock* clock : window.findChildren<AnimationClock*>()) {
        if (clock->isRunning()) {
            found.append(clock->objectName());
        }
    }
    for (const QTimer* timer : window.findChildren<QTimer*>()) {
        if (timer->isActive() && timer->interval() < 1000 &&
            !qobject_cast<const AnimationClock*>(timer->parent())) {
            found.append(timer->objectName() + QStringLiteral(" (timer)"));
        }
    }
    for (const QAbstractAnimation* animation : window.findChildren<QAbstractAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running) {
            found.append(animation->objectName() + QStringLiteral(" (animation)"));
        }
    }
    return found;
}

// The home page in a window of its own, at 10:00 on a day with a lunch break
// kept free: the sky drifts and the marker swings on the timeline.
struct Home
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    std::unique_ptr<HomeView> view;

    Home()
    {
        auto page = std::make_unique<HomePage>(*fixture.context);
        Activity idle = newactivity::idlePeriod(*fixture.clock, fixture.context->ids());
        idle.title.set(QStringLiteral("午休"));
        idle.dueRange.set(DueRange{at("2026-12-15T12:30:00+01:00"), QStringLiteral("30")});
        page->lists().act(&ActivityOperations::addActivity, idle);
        view = std::make_unique<HomeView>(*fixture.context, std::move(page));
        view->resize(1000, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QApplication::setActiveWindow(view.get());
    }
};

} // namespace

class TestSleepingWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void theWindowSleepsWhileNobodyLooks_data()
    {
        QTest::addColumn<QString>("away");
        QTest::newRow("another window active") << QStringLiteral("inactive");
        QTest::newRow("minimised") << QStringLiteral("minimised");
        QTest::newRow("hidden in the tray") << QStringLiteral("hidden");
    }
    void theWindowSleepsWhileNobodyLooks()
    {
        QFETCH(QString, away);
        Home h;
        QWidget& window = *h.view;
        // Looked at: both animations play.
        const QStringList both{QStringLiteral("markerSwing"), QStringLiteral("idleSky")};
        QTRY_COMPARE(ticking(window), both);
        QWidget other;
        if (away == u"inactive") {
            other.show();
            QApplication::setActiveWindow(&other);
        } else if (away == u"minimised") {
            window.showMinimized();
        } else {
            window.hide();
        }
        QTRY_COMPARE(ticking(window), QStringList());
        // A minute's tick while away wakes nothing either.
        QTest::qWait(300);
        QCOMPARE(ticking(window), QStringList());

        window.showNormal();
        QApplication::setActiveWindow(&window);
        QTRY_COMPARE(ticking(window), both);
    }

    // Paused, an animation's time stands still; it goes on from there.
    void anAnimationGoesOnWhereItPaused()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        AnimationClock clock(20);
        int frames = 0;
        connect(&clock, &AnimationClock::frame, &clock, [&frames] { ++frames; });
        clock.start(window);
        QTRY_VERIFY(frames >= 3);
        window.hide();
        QTRY_VERIFY(!clock.isRunning());
        const qint64 paused = clock.elapsedMs();
        const int framesPaused = frames;
        QTest::qWait(200);
        QCOMPARE(clock.elapsedMs(), paused);
        QCOMPARE(frames, framesPaused);
        window.show();
        QApplication::setActiveWindow(&window);
        QTRY_VERIFY(clock.isRunning());
        QVERIFY(clock.elapsedMs() >= paused);
        // Not wanted any more: it stays stopped when the window comes back.
        clock.stop();
        window.hide();
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
        QVERIFY(!clock.isRunning());
    }
};

HOURBLOOM_TEST_MAIN(TestSleepingWindow, QApplication)
#include "TestSleepingWindow.moc"
