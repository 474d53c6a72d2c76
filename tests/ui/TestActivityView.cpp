#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "StoredText.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/activities/TagStore.h"
#include "core/shell/HomePage.h"
#include "core/store/JsonStorage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "ui/activities/ActivityButtons.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/activities/ActivitySection.h"
#include "ui/activities/ActivityView.h"
#include "ui/activities/ChipFlow.h"
#include "ui/activities/ManagedTagChip.h"
#include "ui/activities/SheetModel.h"
#include "ui/activities/SheetRowGeometry.h"
#include "ui/activities/TagDialog.h"
#include "ui/activities/TagManager.h"
#include "ui/activities/TagSelector.h"
#include "ui/common/Theme.h"
#include "ui/kit/DotBadge.h"
#include "ui/kit/MessageBubble.h"
#include "ui/kit/RoundButton.h"
#include "ui/kit/TagChips.h"
#include "ui/shell/HomeView.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// The inputs of the list's focused row: the widget laid over that row. A row
// that lost them may still hold its old inputs, hidden, until they are deleted.
ActivityRowEditor* rowEditor(const ActivityList& list)
{
    return qobject_cast<ActivityRowEditor*>(list.indexWidget(list.currentIndex()));
}

// The home page with a wide sheet, on a day in Berlin.
struct Sheet
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    HomePage* page = nullptr;
    std::unique_ptr<HomeView> view;

    // `stored` activities already in the sheet, titled "A 0", "B 1", … so that
    // every letter starts one.
    explicit Sheet(int stored = 0)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        fixture.context->settings().set(&Settings::setRightWidth, 560);
        if (stored > 0) {
            QJsonArray activities;
            for (int i = 0; i < stored; ++i) {
                activities.append(QJsonObject{
                    {QStringLiteral("id"), double(fixture.clock->nowMs() - 10'000'000 + i)},
                    {QStringLiteral("class"), QStringLiteral("T")},
                    {QStringLiteral("title"),
                     QStringLiteral("%1 %2").arg(QChar(u'A' + i % 26)).arg(i)},
                    {QStringLiteral("pomoType"), QStringLiteral("🍅")},
                    {QStringLiteral("estPomoI"), QStringLiteral("2")}});
            }
            QVERIFY(saveActivities(fixture.context->store(), activities));
        }
        auto built = std::make_unique<HomePage>(*fixture.context);
        page = built.get();
        view = std::make_unique<HomeView>(*fixture.context, std::move(built));
        view->resize(1300, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    HomePage& home() const { return *page; }
    ActivityView& sheet() const { return child<ActivityView>(*view); }
    // The columns, left to right; a removed one stays until it is deleted.
    QList<ActivitySection*> sections() const { return sheet().findChildren<ActivitySection*>(); }
    ActivitySection& section(int i = 0) const { return *sections().at(i); }
    ActivityList& list(int i = 0) const { return section(i).list(); }
    TagStore& tags() const { return fixture.context->tags(); }
    // A toolbar button, named by its icon.
    RoundButton& button(const char* icon) const
    {
        return child<RoundButton>(sheet(), QString::fromLatin1(icon));
    }
    // The sheet's message as it shows now ("" when none shows).
    QString message() const
    {
        auto* shown = view->findChild<MessageBubble*>(QStringLiteral("sheetMessage"));
        return shown && shown->isVisible() ? shown->text() : QString();
    }
    // The tag dialog of a row, while open.
    TagDialog* tagDialog() const
    {
        return sheet().findChild<TagDialog*>(QStringLiteral("tagDialog"));
    }
    // The "#word" picker under the focused title, while it shows.
    TagSelector* tagPicker(int column = 0) const
    {
        auto* picker = list(column).findChild<TagSelector*>(QStringLiteral("tagSelector"));
        return picker && picker->isVisible() ? picker : nullptr;
    }
    // The activity of the focused row, as the list's current row says.
    std::optional<qint64> focusedId(int column = 0) const
    {
        const QModelIndex current = list(column).currentIndex();
        if (!current.isValid()) {
            return std::nullopt;
        }
        return section(column).model().activityAt(current.row()).id.optional();
    }
    ActivityRowEditor* editor(int column = 0) const { return rowEditor(list(column)); }

    qint64 add(const QString& title, const std::function<void(Activity&)>& shape = {})
    {
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(title);
        if (shape) {
            shape(a);
        }
        const qint64 id = *a.id;
        home().lists().act(&ActivityOperations::addActivity, std::move(a));
        fixture.clock->advanceMs(1000);
        return id;
    }
    const Activity& activity(qint64 id) const
    {
        for (const Activity& a : home().lists().activities()) {
            if (a.id.optional() == id) {
                return a;
            }
        }
        qFatal("no activity");
    }
    QList<QString> shownTitles(int column = 0) const
    {
        QList<QString> titles;
        const SheetModel& model = section(column).model();
        for (int row = 0; row < model.rowCount(); ++row) {
            titles.append(model.activityAt(row).title.valueOr(QString()));
        }
        return titles;
    }
    // Where the parts of an activity's row are, as the list lays them out.
    SheetRowGeometry geometry(qint64 id, int column = 0) const
    {
        const SheetModel& model = section(column).model();
        const int row = model.rowOf(id);
        return SheetRowGeometry::lay(list(column).visualRect(model.index(row)),
                                     model.activityAt(row), model.depthAt(row), model.chipTags(row),
                                     list(column).font());
    }
    // Clicks a row's title, which focuses it and gives it its inputs.
    ActivityRowEditor& focus(qint64 id, int column = 0)
    {
        ActivityList& rows = list(column);
        const SheetRowGeometry parts = geometry(id, column);
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {},
                          QPoint(parts.handle.right() + 20, parts.line.top() + 16));
        ActivityRowEditor* inputs = rowEditor(rows);
        if (!inputs) {
            qFatal("The clicked row has no inputs");
        }
        return *inputs;
    }
    QPoint handle(qint64 id, int column = 0) const { return geometry(id, column).handle.center(); }
};

// The cells the tag manager shows: its chips and the empty cells after them.
int shownCells(const TagManager& manager)
{
    int cells = 0;
    const ChipFlow& flow = child<ChipFlow>(manager, QStringLiteral("tagCells"));
    const auto items = flow.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* item : items) {
        cells += item->isHidden() ? 0 : 1; // a replaced cell hides until it is deleted
    }
    return cells;
}

// The chip the tag manager shows for a tag, found by the tag's name.
ManagedTagChip* shownChip(const TagManager& manager, const QString& name)
{
    for (ManagedTagChip* chip : manager.findChildren<ManagedTagChip*>()) {
        if (!chip->isHidden() && chip->accessibleName() == name) {
            return chip;
        }
    }
    return nullptr;
}

void moveMouse(QWidget* target, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

} // namespace

class TestActivityView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }
    // A tag's whole name fits its chip, measured as the painter measures it
    // (a width rounded down cut "Work" to "W…").
    void tagNamesFitTheirChips_data()
    {
        QTest::addColumn<bool>("closable");
        QTest::newRow("in the task panel") << false;
        QTest::newRow("in the sheet, with a close mark") << true;
    }
    void tagNamesFitTheirChips()
    {
        QFETCH(bool, closable);
        QList<Tag> tags;
        for (const char16_t* name : {u"Work", u"Study", u"Idea", u"Personal", u"Important",
                                     u"Urgent", u"论文", u"wordy tag name"}) {
            Tag tag;
            tag.id = tags.size() + 1;
            tag.name = QString::fromUtf16(name);
            tags.append(tag);
        }
        const QFont font = QApplication::font();
        const TagChips laid = TagChips::lay(tags, QPoint(0, 0), 2000, closable, font);
        const QFontMetricsF metrics(TagChips::chipFont(font));
        for (const TagChips::Chip& chip : laid.chips()) {
            const int label = chip.rect.width() - 16 - (closable ? 14 : 0);
            QVERIFY2(label >= metrics.horizontalAdvance(chip.tag.name), qPrintable(chip.tag.name));
        }
    }

    void filtersAndSearchDriveTheColumn()
    {
        Sheet s;
        s.add(QStringLiteral("Write the report"));
        s.add(QStringLiteral("全部 in a title"));
        const qint64 gone = s.add(QStringLiteral("Cancelled one"),
                                  [](Activity& a) { a.status.set(ActivityStatus::Cancelled); });
        QCOMPARE(s.shownTitles().size(), 2);

        QLineEdit& search = child<QLineEdit>(s.section(), QStringLiteral("columnSearch"));
        search.setFocus();
        search.selectAll();
        QTest::keyClick(&search, Qt::Key_Backspace);
        search.insert(QStringLiteral("全部"));
        Q_EMIT search.textEdited(search.text());
        QCOMPARE(s.shownTitles(), QList<QString>{QStringLiteral("全部 in a title")});
        search.insert(QStringLiteral("活动"));
        Q_EMIT search.textEdited(search.text());
        QCOMPARE(s.section().model().column().filterKey,
                 std::optional<QString>(QStringLiteral("all")));

        // The menu's filter puts its label in the field, and is kept.
        QAction* filterIcon = nullptr;
        for (QAction* action : search.actions()) {
            if (action->text() == QStringLiteral("筛选活动")) {
                filterIcon = action;
            }
        }
        QVERIFY(filterIcon);
        filterIcon->trigger(); // a click on the field's icon
        QMenu& menu = child<QMenu>(s.section(), QStringLiteral("filterMenu"));
        QVERIFY(menu.isVisible());
        menu.setActiveAction(menu.actions().at(5)); // "取消任务"
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(search.text(), QStringLiteral("取消任务"));
        QCOMPARE(s.shownTitles(), QList<QString>{QStringLiteral("Cancelled one")});
        Q_UNUSED(gone);
        const QJsonArray kept = s.fixture.context->settings().settings().kanbanSetting();
        QCOMPARE(kept.at(0).toObject().value(QStringLiteral("filterKey")).toString(),
                 QStringLiteral("cancelled"));

        // Focusing the search field lets go of the focused activity.
        s.focus(s.home().lists().activities().first().id.valueOr(0));
        QVERIFY(s.home().selection().activeId());
        search.setFocus();
        QVERIFY(!s.home().selection().activeId());
    }

    void aSeventhColumnCannotBeAdded()
    {
        Sheet s;
        QToolButton& add = child<QToolButton>(s.section(), QStringLiteral("addColumn"));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(add.isVisible());
            QTest::mouseClick(&add, Qt::LeftButton);
            s.fixture.clock->advanceMs(1);
        }
        QCOMPARE(s.sections().size(), kanban::maxColumns);
        QVERIFY(!add.isVisible());
        QCOMPARE(s.fixture.context->settings().settings().kanbanSetting().size(), 6);
        // Removing one brings the button back.
        QTest::mouseClick(&child<QToolButton>(s.section(3), QStringLiteral("removeColumn")),
                          Qt::LeftButton);
        QTRY_COMPARE(s.sections().size(), 5);
        QVERIFY(add.isVisible());
        // Settings reset elsewhere bring back the one default column.
        s.fixture.context->settings().resetSettings();
        QTRY_COMPARE(s.sections().size(), 1);
    }

    void theHashPickerTakesATagAndKeepsEditing()
    {
        Sheet s;
        const qint64 id = s.add(QStringLiteral("Read"));
        ActivityRowEditor& editor = s.focus(id);
        QLineEdit& title = editor.field(ActivityRowEditor::Field::Title);
        QVERIFY(title.hasFocus());
        title.end(false);
        QTest::keyClicks(&title, QStringLiteral(" #wor"));
        TagSelector* picker = s.tagPicker();
        QVERIFY(picker);
        // "Work", then the word as a new tag.
        QCOMPARE(picker->property("entries").toStringList(),
                 (QStringList{QStringLiteral("Work"), QStringLiteral("\"wor\"")}));
        QTest::keyClick(&title, Qt::Key_Down); // to "wor" as a new tag
        QTest::keyClick(&title, Qt::Key_Up);   // back to "Work"
        QTest::keyClick(&title, Qt::Key_Return);
        QVERIFY(!s.tagPicker());
        QCOMPARE(s.activity(id).title.valueOr(QString()), QStringLiteral("Read"));
        QCOMPARE(*s.activity(id).tagIds, QList<qint64>{3});
        QCOMPARE(s.tags().getTag(3)->count, 1);
        // The edit goes on.
        QVERIFY(title.hasFocus());
        QTest::keyClicks(&title, QStringLiteral(" more"));
        QCOMPARE(s.activity(id).title.valueOr(QString()), QStringLiteral("Read more"));

        // A new word becomes a new tag, counted once.
        QTest::keyClicks(&title, QStringLiteral(" #focus"));
        QTest::keyClick(&title, Qt::Key_Return);
        const QList<Tag> made = s.tags().findByName(QStringLiteral("focus"));
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0].count, 1);
        QCOMPARE(made[0].backgroundColor, QStringLiteral("#eee"));
        QCOMPARE(*s.activity(id).tagIds, (QList<qint64>{3, made[0].id}));

        // Escape closes the picker; Enter then does nothing special.
        QTest::keyClicks(&title, QStringLiteral(" #"));
        QVERIFY(s.tagPicker());
        QTest::keyClick(&title, Qt::Key_Escape);
        QVERIFY(!s.tagPicker());
        QTest::keyClick(&title, Qt::Key_Return);
        QCOMPARE(s.activity(id).tagIds->size(), 2);
    }

    void theTagDialogAddsAndChipsRemove()
    {
        Sheet s;
        const qint64 id = s.add(QStringLiteral("Tagged"), [](Activity& a) { a.tagIds.set({1}); });
        s.tags().setTagCount(1, 1);
        const int row = s.section().model().rowOf(id);
        QTest::mouseClick(s.list().viewport(), Qt::LeftButton, {}, s.geometry(id).tagIcon.center());
        TagDialog* dialog = s.tagDialog();
        QVERIFY(dialog);
        TagManager& manager = child<TagManager>(*dialog, QStringLiteral("tagManager"));
        // Six default tags and four empty cells.
        QCOMPARE(shownCells(manager), TagManager::minCells);
        // A new tag from the search text: named without its "#", not selected.
        QLineEdit& search = child<QLineEdit>(manager, QStringLiteral("tagSearch"));
        search.setText(QStringLiteral("##Focus"));
        QTest::keyClick(&search, Qt::Key_Return);
        QCOMPARE(s.tags().findByName(QStringLiteral("Focus")).size(), 1);
        QCOMPARE(manager.selected(), QList<qint64>{1});
        search.clear();
        ManagedTagChip* work = shownChip(manager, QStringLiteral("Work")); // tag 3
        QVERIFY(work);
        QTest::mouseClick(work, Qt::LeftButton, {}, QPoint(4, 10));
        QCOMPARE(manager.selected(), (QList<qint64>{1, 3}));
        dialog->accept();
        QTRY_VERIFY(!s.tagDialog());
        QCOMPARE(*s.activity(id).tagIds, (QList<qint64>{1, 3}));
        QCOMPARE(s.tags().getTag(3)->count, 1);
        QCOMPARE(s.tags().getTag(1)->count, 1); // already there: not counted again

        // Closing a chip removes the tag and lowers its count.
        const QList<TagChips::Chip> chips = s.geometry(id).chips.chips();
        QCOMPARE(chips.size(), 2);
        QTest::mouseClick(s.list().viewport(), Qt::LeftButton, {}, chips[0].close.center());
        QCOMPARE(*s.activity(id).tagIds, QList<qint64>{3});
        QCOMPARE(s.tags().getTag(1)->count, 0);
        QTest::mouseClick(s.list().viewport(), Qt::LeftButton, {},
                          s.geometry(id).chips.chips()[0].close.center());
        QVERIFY(!s.activity(id).tagIds.has());

        // Alt+click on a filled tag icon switches the column's chips.
        s.home().lists().act(&ActivityOperations::addActivityTags, id, QList<qint64>{2},
                             std::nullopt);
        QTest::mouseClick(s.list().viewport(), Qt::LeftButton, Qt::AltModifier,
                          s.geometry(id).tagIcon.center());
        QVERIFY(!s.tagDialog());
        QVERIFY(!s.section().model().showTags());
        QVERIFY(s.section().model().chipTags(row).isEmpty());
    }

    void aRootIsDraggedWithItsChildren()
    {
        Sheet s;
        const qint64 a = s.add(QStringLiteral("A"));
        const qint64 b = s.add(QStringLiteral("B"));
        s.add(QStringLiteral("B child"), [b](Activity& x) { x.parentId.set(b); });
        const qint64 c = s.add(QStringLiteral("C"));
        const qint64 cancelled = s.add(
            QStringLiteral("X"), [](Activity& x) { x.status.set(ActivityStatus::Suspended); });
        Q_UNUSED(cancelled);
        QCOMPARE(s.shownTitles(), (QList<QString>{QStringLiteral("A"), QStringLiteral("B"),
                                                  QStringLiteral("B child"), QStringLiteral("C"),
                                                  QStringLiteral("X")}));
        QWidget* viewport = s.list().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, s.handle(b));
        moveMouse(viewport, s.handle(c));
        QCOMPARE(s.shownTitles(),
                 (QList<QString>{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"),
                                 QStringLiteral("B child"), QStringLiteral("X")}));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, s.handle(b));
        const QJsonObject ranks = s.fixture.context->settings().settings().activityRank();
        QCOMPARE(ranks.value(QString::number(a)).toInt(), 0);
        QCOMPARE(ranks.value(QString::number(c)).toInt(), 1);
        QCOMPARE(ranks.value(QString::number(b)).toInt(), 2);

        // A child does not move among roots.
        const qint64 child = s.home().lists().activities()[2].id.valueOr(0);
        QTest::mousePress(viewport, Qt::LeftButton, {}, s.handle(child));
        moveMouse(viewport, s.handle(a));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, s.handle(a));
        QCOMPARE(s.shownTitles().at(3), QStringLiteral("B child"));
    }

    void pickingAnAlreadyPickedTodoGoesToItsDay()
    {
        Sheet s;
        // Ids come from the clock: the todo of three days ago is made then.
        s.fixture.clock->setNowMs(at("2026-12-12T09:00:00+01:00"));
        s.home().navigation().navigateDate(QStringLiteral("today"));
        const qint64 id = s.add(QStringLiteral("Three days ago"));
        s.home().lists().act(&ActivityOperations::pickActivityTodo, id);
        s.fixture.clock->setNowMs(at("2026-12-15T10:00:00+01:00"));
        s.home().navigation().navigateDate(QStringLiteral("today"));
        const qsizetype todos = s.home().lists().todos().size();

        s.focus(id);
        RoundButton& pick = s.button("chevron_circle_left_48_regular"); // "选择活动"
        QVERIFY(pick.isEnabled());
        QTest::mouseClick(&pick, Qt::LeftButton);
        QCOMPARE(s.home().lists().todos().size(), todos);
        QCOMPARE(s.message(), QStringLiteral("【26-12-12 09:00】启动待办"));
        QCOMPARE(s.home().dates().appDateKey(), QStringLiteral("2026-12-12"));
    }

    void trackingNeedsAFocusWithoutATaskRecord()
    {
        Sheet s;
        const qint64 id = s.add(QStringLiteral("Track me"));
        RoundButton& track = s.button("chevron_circle_down_48_regular"); // "追踪任务"
        QVERIFY(!track.isEnabled());
        s.focus(id);
        QVERIFY(track.isEnabled());
        QTest::mouseClick(&track, Qt::LeftButton);
        QVERIFY(s.activity(id).taskId.has());
        QCOMPARE(s.message(), QStringLiteral("已转换为任务"));
        // Its task record is now on show: a second one cannot be made.
        QVERIFY(!track.isEnabled());
    }

    void fieldsEditTheActivity()
    {
        Sheet s;
        const qint64 todo = s.add(QStringLiteral("Due"));
        ActivityRowEditor& editor = s.focus(todo);
        QLineEdit& date = editor.field(ActivityRowEditor::Field::Date);
        date.setFocus();
        date.setText(QStringLiteral("12/16"));
        QTest::keyClick(&date, Qt::Key_Return);
        QCOMPARE(*s.activity(todo).dueDate, at("2026-12-16T00:00:00+01:00"));
        date.setText(QStringLiteral("13/45"));
        QTest::keyClick(&date, Qt::Key_Return);
        QCOMPARE(date.text(), QStringLiteral("12/16")); // refused, nothing lost
        QLineEdit& estimate = editor.field(ActivityRowEditor::Field::Number);
        estimate.setFocus();
        QTest::keyClicks(&estimate, QStringLiteral("3"));
        QCOMPARE(s.activity(todo).estPomoI.valueOr(QString()), QStringLiteral("3"));

        // Tomorrow's date tints the field deep orange.
        const int row = s.section().model().rowOf(todo);
        const QRect rect = s.list().visualRect(s.section().model().index(row));
        s.list().setCurrentIndex({}); // the painted field, without its input
        const QImage shot = s.list().viewport()->grab().toImage();
        const QRect dateField =
            SheetRowGeometry::lay(rect, s.activity(todo), 0, {}, s.list().font()).date;
        const QColor tint = shot.pixelColor(dateField.left() + 4, dateField.top() + 4);
        QColor expected = themeColor(u"--color-orange-dark-transparent");
        QColor white(Qt::white);
        const double a = expected.alphaF();
        const auto blend = [a](int over, int under) {
            return int(over * a + under * (1 - a) + 0.5);
        };
        QVERIFY(qAbs(tint.red() - blend(expected.red(), white.red())) <= 3);
        QVERIFY(qAbs(tint.blue() - blend(expected.blue(), white.blue())) <= 3);
    }

    void theKeyboardMovesThroughRowsAndFields()
    {
        Sheet s;
        const qint64 first = s.add(QStringLiteral("First"));
        const qint64 second = s.add(QStringLiteral("Second"));
        ActivityRowEditor& editor = s.focus(first);
        QLineEdit& title = editor.field(ActivityRowEditor::Field::Title);
        // Down in a field: the next row gets the inputs and the focus.
        QTest::keyClick(&title, Qt::Key_Down);
        QCOMPARE(s.focusedId(), std::optional<qint64>(second));
        QCOMPARE(s.home().selection().activeId(), std::optional<qint64>(second));
        QVERIFY(s.editor());
        QLineEdit& next = s.editor()->field(ActivityRowEditor::Field::Title);
        QVERIFY(next.hasFocus());
        // Tab goes on to the row's estimate (a to-do has no location) and date.
        QTest::keyClick(&next, Qt::Key_Tab);
        QVERIFY(s.editor()->field(ActivityRowEditor::Field::Number).hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(s.editor()->field(ActivityRowEditor::Field::Date).hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(s.focusedId(), std::optional<qint64>(first));
        // From the list itself: Enter puts the cursor in the title.
        s.list().setFocus();
        QTest::keyClick(&s.list(), Qt::Key_Return);
        QVERIFY(s.editor());
        QVERIFY(s.editor()->field(ActivityRowEditor::Field::Title).hasFocus());
    }

    void theBadgePopupNestsAndSwitchesTypes()
    {
        Sheet s;
        const qint64 parent = s.add(QStringLiteral("Parent"));
        s.focus(parent);
        DotBadge& badge = child<DotBadge>(s.sheet(), QStringLiteral("todoBadge"));
        QTest::mouseClick(&badge, Qt::LeftButton, {}, QPoint(badge.width() - 3, 3));
        auto* popup = s.sheet().findChild<QWidget*>(QStringLiteral("badgePopup"));
        QVERIFY(popup && popup->isVisible());
        // "生成子活动", "升级为兄弟" and "切换番茄类型", named by their icons.
        RoundButton& createChild = s.button("text_grammar_arrow_right_24_regular");
        QVERIFY(createChild.isEnabled());
        QVERIFY(!s.button("text_grammar_arrow_left_24_regular").isEnabled());
        QTest::mouseClick(&s.button("leaf_two_24_regular"), Qt::LeftButton);
        QCOMPARE(s.activity(parent).pomoType.valueOr(PomoType::Tomato), PomoType::Grape);
        QVERIFY(!popup->isVisible());
        QTest::mouseClick(&badge, Qt::LeftButton, {}, QPoint(badge.width() - 3, 3));
        QVERIFY(popup->isVisible());
        QTest::mouseClick(&createChild, Qt::LeftButton);
        const Activity& child = s.home().lists().activities().last();
        QCOMPARE(child.parentId.optional(), std::optional<qint64>(parent));
        // The child is shown under its parent, indented.
        const int row = s.section().model().rowOf(child.id.valueOr(0));
        QCOMPARE(s.section().model().depthAt(row), 1);
        QCOMPARE(s.section().model().rowOf(parent), row - 1);
    }

    // A new activity's title takes every key typed at once, however long the
    // sheet: the rows still being measured must not take the focus away, and
    // the list's type-ahead search never takes keys meant for a field.
    void aNewTitleTakesEveryKey_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("a short sheet") << 20;
        QTest::newRow("a long sheet") << 3000;
    }
    void aNewTitleTakesEveryKey()
    {
        QFETCH(int, stored);
        Sheet s(stored);
        s.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.view.get()));
        QTest::qWait(50);
        // What Ctrl+N does.
        Q_EMIT s.sheet().buttons().addTodo();
        const qint64 id = s.home().lists().activities().last().id.valueOr(0);
        QVERIFY(s.editor());
        QLineEdit& title = s.editor()->field(ActivityRowEditor::Field::Title);
        QCOMPARE(QApplication::focusWidget(), &title);
        // Typed as a person types: the event loop runs between the keys.
        for (const QChar key : QStringLiteral("TITLE")) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), key.toLatin1());
            QTest::qWait(5);
        }
        QTRY_COMPARE(s.activity(id).title.valueOr(QString()), QStringLiteral("TITLE"));
        QCOMPARE(s.focusedId(), std::optional<qint64>(id));
        QVERIFY(s.editor());
        QVERIFY(s.editor()->field(ActivityRowEditor::Field::Title).hasFocus());
        QCOMPARE(s.home().selection().activeId(), std::optional<qint64>(id));
        // A letter that reaches the list itself jumps to no other row.
        s.list().setFocus();
        QTest::keyClick(&s.list(), 'D');
        QCOMPARE(s.focusedId(), std::optional<qint64>(id));
    }

    void deleteKeyAndToolbar()
    {
        Sheet s;
        const qint64 id = s.add(QStringLiteral("Gone soon"));
        s.add(QStringLiteral("Stays"));
        s.focus(id);
        RoundButton& remove = s.button("delete_24_regular"); // "删除活动"
        QVERIFY(remove.isEnabled());
        QTest::mouseClick(&s.button("calendar_add_24_regular"), Qt::LeftButton); // "添加预约"
        QCOMPARE(s.home().lists().activities().last().activityClass.valueOr(ActivityClass::T),
                 ActivityClass::S);
        // The new appointment has the focus: its title takes typing.
        QVERIFY(s.editor());
        QCOMPARE(s.focusedId(), s.home().lists().activities().last().id.optional());
        s.focus(id);
        s.list().setFocus();
        QTest::keyClick(&s.list(), Qt::Key_Delete);
        QCOMPARE(s.shownTitles().contains(QStringLiteral("Gone soon")), false);
        // Its inputs went with it; no other row took the focus in its stead.
        QCOMPARE(s.focusedId(), std::nullopt);
        QVERIFY(!s.editor());
        QCOMPARE(s.home().selection().activeId(), std::nullopt);
    }
};

HOURBLOOM_TEST_MAIN(TestActivityView, QApplication)
#include "TestActivityView.moc"
