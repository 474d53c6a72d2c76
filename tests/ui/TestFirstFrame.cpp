// The window's first frame is the settled one: what it shows when it first
// reaches the screen is what it shows a second later, on a long sheet too.
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "core/store/JsonStorage.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/shell/MainWindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <functional>

using namespace hourbloom;

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;

// `count` activities kept over the days before `now`, each with a to-do, two
// tags and an estimate; the last ten are today's.
void keepYears(KeyValueStore& store, qint64 now, int count)
{
    QJsonArray activities, todos;
    for (int i = 0; i < count; ++i) {
        const bool today = i >= count - 10;
        const qint64 created = now - (today ? 0 : (count - i) / 10 + 1) * dayMs - 3'600'000 + i;
        const QJsonValue id = double(created - 1000);
        const QString title = QStringLiteral("活动 %1 📚").arg(i);
        activities.append(QJsonObject{{QStringLiteral("id"), id},
                                      {QStringLiteral("class"), QStringLiteral("T")},
                                      {QStringLiteral("title"), title},
                                      {QStringLiteral("status"), QStringLiteral("ongoing")},
                                      {QStringLiteral("tagIds"), QJsonArray{1, 3}},
                                      {QStringLiteral("pomoType"), QStringLiteral("🍅")},
                                      {QStringLiteral("estPomoI"), QStringLiteral("3")}});
        todos.append(QJsonObject{{QStringLiteral("id"), double(created)},
                                 {QStringLiteral("activityId"), id},
                                 {QStringLiteral("activityTitle"), title},
                                 {QStringLiteral("estPomo"), QJsonArray{3}},
                                 {QStringLiteral("realPomo"), QJsonArray{1}},
                                 {QStringLiteral("status"), QStringLiteral("ongoing")},
                                 {QStringLiteral("pomoType"), QStringLiteral("🍅")},
                                 {QStringLiteral("priority"), i % 10}});
    }
    QVERIFY(saveActivities(store, activities));
    QVERIFY(saveTodos(store, todos));
}

// What moves by itself is painted over: the timeline's swinging marker.
QImage masked(QImage image, const ui::MainWindow& window)
{
    QPainter painter(&image);
    for (const ui::TimeBlocks* blocks : window.findChildren<ui::TimeBlocks*>()) {
        const QVariant line = blocks->property("nowLine");
        if (blocks->isVisible() && line.isValid()) {
            const QPoint at = blocks->mapTo(&window, QPoint(0, int(line.toDouble())));
            painter.fillRect(QRect(at.x(), at.y() - 20, blocks->width(), 40), Qt::magenta);
        }
    }
    return image;
}

// Runs a check before each event the window is sent.
class FirstFrameKeeper final : public QObject
{
public:
    explicit FirstFrameKeeper(std::function<void()> check) : m_check(std::move(check)) {}

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        m_check();
        return false;
    }

private:
    std::function<void()> m_check;
};

} // namespace

class TestFirstFrame final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void showsTheSettledWindow_data()
    {
        QTest::addColumn<int>("activities");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty store") << 0 << QSize(1000, 600);
        QTest::newRow("years of activities") << 2000 << QSize(1000, 600);
        QTest::newRow("years of activities, narrow window") << 2000 << QSize(800, 500);
    }
    void showsTheSettledWindow()
    {
        QFETCH(int, activities);
        QFETCH(QSize, size);
        ContextFixture fixture;
        keepYears(fixture.context->store(), fixture.clock->nowMs(), activities);
        ui::MainWindow window(*fixture.context, realOperations);
        window.resize(size);
        const auto onScreen = [&window] {
            return masked(window.screen()->grabWindow(window.winId()).toImage(), window);
        };
        // What the screen holds once the first frame is painted, taken before
        // the window handles anything else (which may paint it again).
        bool painted = false;
        QImage first;
        connect(&window, &ui::MainWindow::firstFramePainted, &window, [&] { painted = true; });
        window.winId();
        FirstFrameKeeper keeper([&] {
            if (painted && first.isNull()) {
                first = onScreen();
            }
        });
        window.windowHandle()->installEventFilter(&keeper);
        window.show();
        QTRY_VERIFY(painted);
        if (first.isNull()) {
            first = onScreen();
        }
        QTest::qWait(1000);
        QCOMPARE(first, onScreen());
    }
};

HOURBLOOM_TEST_MAIN(TestFirstFrame, QApplication)
#include "TestFirstFrame.moc"
