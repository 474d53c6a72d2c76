#include "ContextFixture.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "app/QtWindowOperations.h"
#include "core/activities/TagStore.h"
#include "core/store/KeyValueStore.h"
#include "core/timer/TimerEngine.h"
#include "ui/activities/ActivityList.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/kit/PaintedParts.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/TimerProgressBar.h"
#include "ui/today/TaskTagBox.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace hourbloom;
using namespace Qt::StringLiterals;

namespace {

bool operable(const QAccessibleInterface& node)
{
    const QAccessible::State state = node.state();
    if (state.invisible || state.offscreen) {
        return false;
    }
    switch (node.role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return state.focusable;
    }
}

QString describe(const QAccessibleInterface& node)
{
    QString path;
    for (const QAccessibleInterface* at = &node; at; at = at->parent()) {
        const QObject* object = at->object();
        path.prepend(u'/' + (object ? QString::fromLatin1(object->metaObject()->className())
                                    : u"role %1"_s.arg(int(at->role()))));
        if (object && object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            break;
        }
    }
    return path;
}

void collectNameless(QAccessibleInterface* node, QStringList* nameless, int depth = 0)
{
    if (!node || depth > 60) {
        return;
    }
    if (operable(*node) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        *nameless << describe(*node);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collectNameless(node->child(i), nameless, depth + 1);
    }
}

// A sheet, today's tables and task records, so rows and cells are there to be read.
void loadRecords(ContextFixture& fixture)
{
    QFile file(QFINDTESTDATA("../core/fixtures/records.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject lists = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        QVERIFY(fixture.context->store().setUtf8(
            it.key(), QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact)));
    }
}

// The real main window, shown, over a filled store.
struct FilledWindow
{
    ContextFixture fixture;
    const bool loaded = (loadRecords(fixture), true);
    ui::MainWindow window{*fixture.context, realOperations};

    FilledWindow() { window.show(); }
};

} // namespace

// What a screen reader finds: every control it can reach has a name.
class TestAccessibility final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path : {"/", "/help", "/search", "/review", "/statistics", "/settings"}) {
            QTest::newRow(path) << QString::fromLatin1(path);
        }
    }
    void everyControlHasAName()
    {
        QFETCH(QString, path);
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        QVERIFY(window.mainLayout().openPath(path));
        QStringList nameless;
        collectNameless(QAccessible::queryAccessibleInterface(&window), &nameless);
        nameless.removeDuplicates();
        if (!nameless.isEmpty()) {
            QFAIL(qPrintable(u"Controls without a name:\n"_s + nameless.join(u'\n')));
        }
    }

    // What is only painted (the timeline's boxes, the timer's bar) is read
    // part by part, with names, places and values.
    void paintedWidgetsShowTheirParts()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        ContextFixture& fixture = filled.fixture;
        auto* timeline = window.findChild<ui::TimeBlocks*>();
        QVERIFY(timeline);
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(timeline);
        const QList<ui::PaintedPart> parts = timeline->accessibleParts();
        QVERIFY(parts.size() > 10); // the day's segments at least
        QCOMPARE(line->childCount(), int(parts.size()));
        const QRect whole(timeline->mapToGlobal(QPoint(0, 0)), timeline->size());
        for (int i = 0; i < line->childCount(); ++i) {
            QAccessibleInterface* part = line->child(i);
            QVERIFY(!part->text(QAccessible::Name).isEmpty());
            QCOMPARE(part->role(), QAccessible::ListItem);
            QCOMPARE(part->parent(), line);
            QCOMPARE(line->indexOfChild(part), i);
            QVERIFY(whole.intersects(part->rect()));
        }
        QVERIFY(line->child(0)->text(QAccessible::Name).contains(u"工作"_s) ||
                line->child(0)->text(QAccessible::Name).contains(u"休息"_s));

        auto* bar = window.findChild<ui::TimerProgressBar*>();
        QVERIFY(bar);
        QAccessibleInterface* barNode = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(barNode->role(), QAccessible::ProgressBar);
        QCOMPARE(barNode->text(QAccessible::Name), u"番茄进度"_s);
        fixture.context->timer().startWorking(25);
        fixture.clock->advanceMs(150'000);
        fixture.context->timer().tick();
        QCOMPARE(barNode->valueInterface()->currentValue().toDouble(), 10.0);
    }

    // Tag chips are only painted: their names come with the activity's row,
    // and the task panel's box has a part for each.
    void tagChipsAreNamed()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        ContextFixture& fixture = filled.fixture;
        auto* list = window.findChild<ui::ActivityList*>();
        QVERIFY(list);
        QStringList spoken;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            spoken << list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        }
        const QString urgent = fixture.context->tags().tags().constFirst().name;
        QVERIFY2(spoken.filter(u"标签："_s + urgent).size() == 1, qPrintable(spoken.join(u'|')));

        ui::TaskTagBox box;
        box.resize(300, 40);
        box.setTags(fixture.context->tags().tags().mid(0, 2));
        box.show();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(node->child(0)->text(QAccessible::Name), urgent);
    }

    // Tab goes round every control of the home page, none left out.
    void tabReachesTheWholeHomePage()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.mainLayout().openPath(u"/"_s));
        QSet<QWidget*> tabbable;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->isVisibleTo(&window) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy()) {
                tabbable.insert(widget);
            }
        }
        QVERIFY(!tabbable.isEmpty());
        window.setFocus();
        QSet<QWidget*> reached;
        for (int press = 0; press < 4 * int(tabbable.size()) && reached != tabbable; ++press) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
            if (QWidget* now = QApplication::focusWidget(); tabbable.contains(now)) {
                reached.insert(now);
            }
        }
        QStringList missed;
        for (QWidget* widget : tabbable - reached) {
            missed << describe(*QAccessible::queryAccessibleInterface(widget));
        }
        if (!missed.isEmpty()) {
            QFAIL(qPrintable(u"Not reached with Tab:\n"_s + missed.join(u'\n')));
        }
    }
};

HOURBLOOM_TEST_MAIN(TestAccessibility, QApplication)
#include "TestAccessibility.moc"
