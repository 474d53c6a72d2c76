/*
 * Drives the task side of the home page through its real widgets, with simulated clicks and keys,
 * and checks the outcome both on screen and in the services behind it. Each test builds its own
 * Panel, which sets up a fixed time zone, a context and a shown window, and as a rule one tracked
 * task. A test then looks up child widgets by object name, acts on them, and compares what the
 * task service, the schedule list or the template store holds afterwards. Dialogs can be looked up
 * only after the button that makes them has been clicked.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/shell/HomePage.h"
#include "core/today/TaskService.h"
#include "core/today/WritingTemplates.h"
#include "ui/kit/RoundButton.h"
#include "ui/shell/HomeView.h"
#include "ui/today/InterruptionDialog.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/RatingDialog.h"
#include "ui/today/RecordStripView.h"
#include "ui/today/TaskButtons.h"
#include "ui/today/TaskRecord.h"
#include "ui/today/TaskView.h"
#include "ui/today/TemplateDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// The home page with a todo tracked as a task record, on a day in Berlin.
struct Panel
{
    // Members are built in this order and destroyed in reverse: the zone is in force before the
    // fixture starts and outlasts it, and the view is gone before the context it was given.
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    // Not owned: it points into the page that view takes over, so it is good only as long as view
    // lives.
    HomePage* page = nullptr;
    std::unique_ptr<HomeView> view;
    qint64 taskId = 0;

    // With track false the constructor stops after showing the window: taskId stays 0 and no task
    // is selected, so stored() and setDescription() must not be used.
    explicit Panel(bool track = true)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        auto built = std::make_unique<HomePage>(*fixture.context);
        // The plain pointer has to be taken before the next line moves the page away.
        page = built.get();
        view = std::make_unique<HomeView>(*fixture.context, std::move(built));
        view->resize(1200, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        if (!track) {
            return;
        }
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(QStringLiteral("Read papers"));
        // Read before the activity is moved into addActivity.
        const qint64 activity = *a.id;
        home().lists().act(&ActivityOperations::addActivity, std::move(a));
        fixture.clock->advanceMs(1000);
        home().lists().act(&ActivityOperations::pickActivityTodo, activity);
        fixture.clock->advanceMs(1000);
        const qint64 todo = *home().lists().todos().last().id;
        taskId = *home().lists().act(&ActivityOperations::convertTodoToTask, todo)->id;
        // The panel works on the selected task, so without this line the display and the buttons
        // would stay as they are with no task.
        home().selection().selectTask(taskId);
    }
    HomePage& home() const { return *page; }
    TaskView& panel() const { return child<TaskView>(*view); }
    TaskRecord& record() const { return child<TaskRecord>(panel(), QStringLiteral("taskRecord")); }
    MarkdownBrowser& display() const
    {
        return child<MarkdownBrowser>(record(), QStringLiteral("renderedDescription"));
    }
    RoundButton& button(const char* name) const
    {
        return child<RoundButton>(panel(), QString::fromLatin1(name));
    }
    // The observations as the strip shows them to a screen reader: "kind value, time".
    QList<PaintedPart> tiles() const
    {
        return child<RecordStripView>(panel(), QStringLiteral("recordStrip")).accessibleParts();
    }
    // A task dialog, made when its button was first clicked.
    template <typename Dialog> Dialog& dialog(const char* name) const
    {
        return child<Dialog>(panel(), QString::fromLatin1(name));
    }
    TaskService& tasks() const { return fixture.context->tasks(); }
    // Reads from the service and not from a widget, so a match shows that an edit was really
    // stored. A description that is null reads as an empty string.
    QString stored() const { return tasks().getTask(taskId)->description.valueOr(QString()); }
    void setDescription(const QString& text) const
    {
        // Goes past the editor, straight to the service; the tests then expect the display to
        // follow by itself.
        tasks().updateTask(taskId, [&](TrackedTask& t) { t.description.set(text); });
    }
};

} // namespace

class TestTaskView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void withoutATaskNothingWorks()
    {
        Panel p(false);
        QVERIFY(p.display().toPlainText().contains(u"请选择追踪的任务..."));
        for (const char* name :
             {"energyButton", "rewardButton", "interruptionButton", "templateButton"}) {
            QVERIFY(!p.button(name).isEnabled());
        }
        // The same kind of click opens the editor when a task is selected, as
        // aClickOpensTheEditorWhereTheTextIs shows; here it must do nothing.
        QTest::mouseClick(p.display().viewport(), Qt::LeftButton, {}, QPoint(40, 20));
        QVERIFY(!p.record().isEditing());
    }

    void aTrackedTodoShowsItsTitleAsAHeading()
    {
        Panel p;
        QCOMPARE(p.stored(), QStringLiteral("# Read papers"));
        QVERIFY(p.display().toHtml().contains(u"Read papers"));
        QCOMPARE(p.display().document()->begin().blockFormat().headingLevel(), 1);
        QVERIFY(p.button("energyButton").isEnabled());
    }

    void boxesTickTheirLines()
    {
        Panel p;
        p.setDescription(QStringLiteral("- [ ] a\n1. [x] b"));
        QSignalSpy changed(&p.record(), &TaskRecord::contentChanged);
        // Emits the link signal directly, so no box has to be found on screen. The link carries a
        // number counted from 0 and the state before the click: 0/unchecked turns "- [ ] a" into
        // "- [x] a".
        Q_EMIT p.display().anchorClicked(QUrl(QStringLiteral("hourbloom-task:0/unchecked")));
        QCOMPARE(p.stored(), QStringLiteral("- [x] a\n1. [x] b"));
        Q_EMIT p.display().anchorClicked(QUrl(QStringLiteral("hourbloom-task:1/checked")));
        // The whole text is compared, so the line ticked earlier must stay ticked, and the blanks
        // after "1." count too.
        QCOMPARE(p.stored(), QStringLiteral("- [x] a\n1.  [ ] b"));
        // One signal for each box. The spy was made after setDescription, so that change is not
        // part of the count.
        QCOMPARE(changed.size(), 2);
        QVERIFY(!p.record().isEditing());
    }

    void linksLeaveOnlyForTheWeb()
    {
        Panel p;
        QSignalSpy links(&p.panel(), &TaskView::linkRequested);
        // Two addresses meant to leave the panel, web and mail, and two meant to stay, a script
        // and a local file: four clicks, two signals.
        for (const char* url : {"https://example.org", "mailto:a@example.org",
                                "javascript:alert(1)", "file:///etc/passwd"}) {
            Q_EMIT p.display().anchorClicked(QUrl(QString::fromLatin1(url)));
        }
        QCOMPARE(links.size(), 2);
    }

    void picturesOfTheDescriptionAreNotLoaded()
    {
        Panel p;
        QTemporaryDir dir;
        // A real, readable picture of 8 by 8, so that the 1 by 1 result below cannot come from a
        // missing file.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = dir.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(file));
        // Names the picture both as a file URL and as a bare path, since the two reach
        // loadResource as different URLs.
        p.setDescription(QStringLiteral("![x](") + QUrl::fromLocalFile(file).toString() +
                         QStringLiteral(")\n\n![y](") + file + QStringLiteral(")\n\n- [ ] box"));
        // Called through the base class, where loadResource is public and virtual, so an override
        // in the browser is still the one that runs.
        QTextBrowser& display = p.display();
        // An empty picture, not the file's.
        for (const QUrl& url : {QUrl::fromLocalFile(file), QUrl(file)}) {
            const QVariant shown = display.loadResource(QTextDocument::ImageResource, url);
            QCOMPARE(shown.value<QImage>().size(), QSize(1, 1));
        }
        // The check box pictures must still load although others are blanked. The size is taken
        // without the screen's scale: 32 by 32 pixels at a ratio of 2 also count as 16 by 16.
        QCOMPARE(display
                     .loadResource(QTextDocument::ImageResource,
                                   QUrl(QStringLiteral("hourbloom-box:unchecked")))
                     .value<QImage>()
                     .deviceIndependentSize(),
                 QSizeF(16, 16));
    }

    void aClickOpensTheEditorWhereTheTextIs()
    {
        Panel p;
        p.setDescription(QStringLiteral("# Title\n\nfirst words\nsecond words here"));
        QTextBrowser& display = p.display();
        // The second line of the paragraph.
        QTextCursor cursor(display.document());
        // Searches the rendered text, which lacks the "# " of the source, so positions in the
        // display and in the editor differ. The cursor lands inside the word "second".
        cursor.setPosition(display.document()->toPlainText().indexOf(u"second") + 2);
        const QPoint point = display.cursorRect(cursor).center();
        // cursorRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the browser itself.
        QTest::mouseClick(display.viewport(), Qt::LeftButton, {}, point);
        QVERIFY(p.record().isEditing());
        auto& editor = child<QPlainTextEdit>(p.record(), QStringLiteral("descriptionEditor"));
        QVERIFY(editor.hasFocus());
        // The caret goes to the end of the clicked source line, not to the clicked letter: "second
        // words here" starts at 21 and is 17 long, which gives 38.
        QCOMPARE(editor.textCursor().position(), int(p.stored().indexOf(u"second words here") +
                                                     QStringLiteral("second words here").size()));
        QVERIFY(editor.viewport()->findChild<QWidget*>(QStringLiteral("caretMark")));

        // Tab puts in four blanks and keeps the focus; Escape stores the text.
        QTest::keyClick(&editor, Qt::Key_Tab);
        QVERIFY(editor.hasFocus());
        QVERIFY(editor.toPlainText().contains(u"here    "));
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!p.record().isEditing());
        // Blanks at the end survive storing; the description is not trimmed, unlike the notes and
        // templates in the dialogs.
        QVERIFY(p.stored().endsWith(u"here    "));
    }

    void ratingsAreKeptAndShownInTheStrip()
    {
        Panel p;
        QTest::mouseClick(&p.button("energyButton"), Qt::LeftButton);
        auto& energy = p.dialog<RatingDialog>("energyDialog");
        auto& slider = child<QSlider>(energy, QStringLiteral("ratingSlider"));
        auto& note = child<QLineEdit>(energy, QStringLiteral("ratingNote"));
        // The dialog may take a few turns of the event loop to appear, so this waits for it
        // instead of checking once.
        QTRY_VERIFY(energy.isVisible());
        QCOMPARE(slider.value(), 5);
        slider.setValue(8);
        note.setText(QStringLiteral("  fresh  "));
        energy.accept();
        QCOMPARE(p.tiles().size(), 1);
        // The full-width comma ends the value, so 8 is matched in full; the time after it is left
        // out of the comparison. The note arrives trimmed, from "  fresh  " to "fresh".
        QVERIFY(p.tiles()[0].name.startsWith(u"精力值 8，"));
        QCOMPARE(p.tiles()[0].description, QStringLiteral("fresh"));
        // The value stays for the next time, the note does not.
        QTest::mouseClick(&p.button("energyButton"), Qt::LeftButton);
        QTRY_VERIFY(energy.isVisible());
        // The second click brings back the same dialog object, which is why the references taken
        // earlier still hold and the slider can remember 8 instead of the initial 5.
        QCOMPARE(slider.value(), 8);
        QVERIFY(note.text().isEmpty());
        energy.reject();
        QCOMPARE(p.tiles().size(), 1);
        // 41 characters do not fit.
        note.setText(QString(41, u'x'));
        QCOMPARE(note.text().size(), RatingDialog::maxNoteLength);
    }

    void anInterruptionBecomesAnAppointment()
    {
        Panel p;
        QTest::mouseClick(&p.button("interruptionButton"), Qt::LeftButton);
        auto& dialog = p.dialog<InterruptionDialog>("interruptionDialog");
        QTRY_VERIFY(dialog.isVisible());
        // The return type is spelled out because a lambda would otherwise return by value, and
        // widgets cannot be copied.
        const auto choice = [&](const char* name) -> QRadioButton& {
            return child<QRadioButton>(dialog, QString::fromLatin1(name));
        };
        auto& note = child<QLineEdit>(dialog, QStringLiteral("interruptionNote"));
        auto& confirm = child<QPushButton>(dialog, QStringLiteral("confirm"));
        QVERIFY(!confirm.isEnabled());
        // A note of blanks alone counts as empty and keeps the confirm button off.
        note.setText(QStringLiteral("   "));
        QVERIFY(!confirm.isEnabled());
        choice("external").click();
        note.setText(QStringLiteral("A call"));
        choice("asAppointment").click();
        QVERIFY(!child<QDateEdit>(dialog, QStringLiteral("dueDate")).isVisible());
        // Counted beforehand, so the check is on the one schedule added, whatever the list held.
        const qsizetype schedules = p.home().lists().schedules().size();
        QTest::mouseClick(&confirm, Qt::LeftButton);
        QCOMPARE(p.home().lists().schedules().size(), schedules + 1);
        QVERIFY(p.tiles().last().name.startsWith(u"外部打扰 EA，"));
        // The next one starts afresh.
        QVERIFY(choice("internal").isChecked());
        QVERIFY(!choice("asAppointment").isChecked() && !choice("asTodo").isChecked());

        // Cancelling keeps the choices and clears the text.
        dialog.open();
        choice("external").click();
        choice("asTodo").click();
        choice("asAppointment").click();
        choice("asAppointment").click(); // no way back to none
        QVERIFY(choice("asAppointment").isChecked());
        note.setText(QStringLiteral("not now"));
        dialog.reject();
        QVERIFY(choice("external").isChecked());
        QVERIFY(note.text().isEmpty());
    }

    void writingTemplatesFollowTheirStates()
    {
        Panel p;
        WritingTemplates& templates = p.fixture.context->writingTemplates();
        QTest::mouseClick(&p.button("templateButton"), Qt::LeftButton);
        auto& dialog = p.dialog<TemplateDialog>("templateDialog");
        QTRY_VERIFY(dialog.isVisible());
        // A lambda, so that every check reads the dialog's state at that moment.
        const auto state = [&] { return dialog.property("state").value<TemplateDialog::State>(); };
        auto& title = child<QLineEdit>(dialog, QStringLiteral("templateTitle"));
        auto& confirm = child<QPushButton>(dialog, QStringLiteral("confirmTemplate"));
        auto& remove = child<QPushButton>(dialog, QStringLiteral("deleteTemplate"));
        QCOMPARE(state(), TemplateDialog::State::Idle);
        QVERIFY(!title.isEnabled());
        QVERIFY(!confirm.isEnabled() && !remove.isEnabled());

        QTest::mouseClick(&child<QPushButton>(dialog, QStringLiteral("addTemplate")),
                          Qt::LeftButton);
        QCOMPARE(state(), TemplateDialog::State::Adding);
        QCOMPARE(title.placeholderText(), QStringLiteral("输入新模板内容"));
        // The button can be pressed while adding, but a blank title is refused: the state stays
        // Adding and nothing is stored. Editing, below, does accept an empty title.
        QTest::mouseClick(&confirm, Qt::LeftButton); // a blank title: nothing
        QCOMPARE(state(), TemplateDialog::State::Adding);
        QVERIFY(templates.templates().isEmpty());
        title.setText(QStringLiteral("  Review  "));
        child<QPlainTextEdit>(dialog, QStringLiteral("templateContent"))
            .setPlainText(QStringLiteral("  What went well?  "));
        QTest::mouseClick(&confirm, Qt::LeftButton);
        QCOMPARE(state(), TemplateDialog::State::Idle);
        QCOMPARE(templates.templates().size(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("title")).toString(),
                 QStringLiteral("Review"));
        QCOMPARE(templates.templates()[0].value(QStringLiteral("content")).toString(),
                 QStringLiteral("What went well?"));

        // A double click selects and copies.
        auto& list = child<QListWidget>(dialog, QStringLiteral("templateList"));
        const QRect item = list.visualItemRect(list.item(0));
        // A plain click comes first, as in a real double click. The clipboard then gets the
        // template's content, not its title.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(state(), TemplateDialog::State::Editing);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("What went well?"));
        // Editing with a cleared title keeps the id, the place and an empty title.
        title.clear();
        QTest::mouseClick(&confirm, Qt::LeftButton);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("title")).toString(), QString());

        // The template has to be selected again before it can be deleted. Its row is looked up
        // anew, since the edit changed what it shows; it is still there with an empty title.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(0)).center());
        QTest::mouseClick(&remove, Qt::LeftButton);
        QVERIFY(templates.templates().isEmpty());
        dialog.reject();
        QCOMPARE(state(), TemplateDialog::State::Idle);
    }
};

// The tests need a full QApplication for widgets and the clipboard. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
HOURBLOOM_TEST_MAIN(TestTaskView, QApplication)
#include "TestTaskView.moc"
