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
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    HomePage* page = nullptr;
    std::unique_ptr<HomeView> view;
    qint64 taskId = 0;

    explicit Panel(bool track = true)
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        auto built = std::make_unique<HomePage>(*fixture.context);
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
        const qint64 activity = *a.id;
        home().lists().act(&ActivityOperations::addActivity, std::move(a));
        fixture.clock->advanceMs(1000);
        home().lists().act(&ActivityOperations::pickActivityTodo, activity);
        fixture.clock->advanceMs(1000);
        const qint64 todo = *home().lists().todos().last().id;
        taskId = *home().lists().act(&ActivityOperations::convertTodoToTask, todo)->id;
        home().selection().selectTask(taskId);
    }
    HomePage& home() const { return *page; }
    TaskView& panel() const { return child<TaskView>(*view); }
    TaskRecord& record() const { return panel().record(); }
    TaskService& tasks() const { return fixture.context->tasks(); }
    QString stored() const { return tasks().getTask(taskId)->description.valueOr(QString()); }
    void setDescription(const QString& text) const
    {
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
        QVERIFY(p.record().display().toPlainText().contains(u"请选择追踪的任务..."));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!p.panel().buttons().button(i).isEnabled());
        }
        QTest::mouseClick(p.record().display().viewport(), Qt::LeftButton, {}, QPoint(40, 20));
        QVERIFY(!p.record().isEditing());
    }

    void aTrackedTodoShowsItsTitleAsAHeading()
    {
        Panel p;
        QCOMPARE(p.stored(), QStringLiteral("# Read papers"));
        QVERIFY(p.record().display().toHtml().contains(u"Read papers"));
        QCOMPARE(p.record().display().document()->begin().blockFormat().headingLevel(), 1);
        QVERIFY(p.panel().buttons().button(0).isEnabled());
    }

    void boxesTickTheirLines()
    {
        Panel p;
        p.setDescription(QStringLiteral("- [ ] a\n1. [x] b"));
        QSignalSpy changed(&p.record(), &TaskRecord::contentChanged);
        Q_EMIT p.record().display().anchorClicked(
            QUrl(QStringLiteral("hourbloom-task:0/unchecked")));
        QCOMPARE(p.stored(), QStringLiteral("- [x] a\n1. [x] b"));
        Q_EMIT p.record().display().anchorClicked(QUrl(QStringLiteral("hourbloom-task:1/checked")));
        QCOMPARE(p.stored(), QStringLiteral("- [x] a\n1.  [ ] b"));
        QCOMPARE(changed.size(), 2);
        QVERIFY(!p.record().isEditing());
    }

    void linksLeaveOnlyForTheWeb()
    {
        Panel p;
        QSignalSpy links(&p.panel(), &TaskView::linkRequested);
        for (const char* url : {"https://example.org", "mailto:a@example.org",
                                "javascript:alert(1)", "file:///etc/passwd"}) {
            Q_EMIT p.record().display().anchorClicked(QUrl(QString::fromLatin1(url)));
        }
        QCOMPARE(links.size(), 2);
    }

    void picturesOfTheDescriptionAreNotLoaded()
    {
        Panel p;
        QTemporaryDir dir;
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString file = dir.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(file));
        p.setDescription(QStringLiteral("![x](") + QUrl::fromLocalFile(file).toString() +
                         QStringLiteral(")\n\n![y](") + file + QStringLiteral(")\n\n- [ ] box"));
        QTextBrowser& display = p.record().display();
        // An empty picture, not the file's.
        for (const QUrl& url : {QUrl::fromLocalFile(file), QUrl(file)}) {
            const QVariant shown = display.loadResource(QTextDocument::ImageResource, url);
            QCOMPARE(shown.value<QImage>().size(), QSize(1, 1));
        }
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
        QTextBrowser& display = p.record().display();
        // The second line of the paragraph.
        QTextCursor cursor(display.document());
        cursor.setPosition(display.document()->toPlainText().indexOf(u"second") + 2);
        const QPoint point = display.cursorRect(cursor).center();
        QTest::mouseClick(display.viewport(), Qt::LeftButton, {}, point);
        QVERIFY(p.record().isEditing());
        QPlainTextEdit& editor = p.record().editor();
        QVERIFY(editor.hasFocus());
        QCOMPARE(editor.textCursor().position(), int(p.stored().indexOf(u"second words here") +
                                                     QStringLiteral("second words here").size()));
        QVERIFY(editor.viewport()->findChild<QWidget*>(QStringLiteral("caretMark")));

        // Tab puts in four blanks and keeps the focus; Escape stores the text.
        QTest::keyClick(&editor, Qt::Key_Tab);
        QVERIFY(editor.hasFocus());
        QVERIFY(editor.toPlainText().contains(u"here    "));
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!p.record().isEditing());
        QVERIFY(p.stored().endsWith(u"here    "));
    }

    void ratingsAreKeptAndShownInTheStrip()
    {
        Panel p;
        TaskButtons& buttons = p.panel().buttons();
        RatingDialog& energy = buttons.energyDialog();
        QTest::mouseClick(&buttons.button(0), Qt::LeftButton);
        QTRY_VERIFY(energy.isVisible());
        QCOMPARE(energy.slider().value(), 5);
        energy.slider().setValue(8);
        energy.noteField().setText(QStringLiteral("  fresh  "));
        energy.accept();
        QCOMPARE(p.panel().strip().tiles().size(), 1);
        QCOMPARE(p.panel().strip().tiles()[0].value, QStringLiteral("8"));
        QCOMPARE(p.panel().strip().tiles()[0].description, QStringLiteral("fresh"));
        // The value stays for the next time, the note does not.
        QTest::mouseClick(&buttons.button(0), Qt::LeftButton);
        QTRY_VERIFY(energy.isVisible());
        QCOMPARE(energy.slider().value(), 8);
        QVERIFY(energy.noteField().text().isEmpty());
        energy.reject();
        QCOMPARE(p.panel().strip().tiles().size(), 1);
        // 41 characters do not fit.
        energy.noteField().setText(QString(41, u'x'));
        QCOMPARE(energy.noteField().text().size(), RatingDialog::maxNoteLength);
    }

    void anInterruptionBecomesAnAppointment()
    {
        Panel p;
        InterruptionDialog& dialog = p.panel().buttons().interruptionDialog();
        QTest::mouseClick(&p.panel().buttons().button(2), Qt::LeftButton);
        QTRY_VERIFY(dialog.isVisible());
        QVERIFY(!dialog.confirmButton().isEnabled());
        dialog.noteField().setText(QStringLiteral("   "));
        QVERIFY(!dialog.confirmButton().isEnabled());
        dialog.externalButton().click();
        dialog.noteField().setText(QStringLiteral("A call"));
        dialog.appointmentButton().click();
        QVERIFY(!dialog.dueField().isVisible());
        const qsizetype schedules = p.home().lists().schedules().size();
        QTest::mouseClick(&dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(p.home().lists().schedules().size(), schedules + 1);
        QCOMPARE(p.panel().strip().tiles().last().value, QStringLiteral("EA"));
        // The next one starts afresh.
        QVERIFY(dialog.internalButton().isChecked());
        QVERIFY(!dialog.appointmentButton().isChecked() && !dialog.todoButton().isChecked());

        // Cancelling keeps the choices and clears the text.
        dialog.open();
        dialog.externalButton().click();
        dialog.todoButton().click();
        dialog.appointmentButton().click();
        dialog.appointmentButton().click(); // no way back to none
        QVERIFY(dialog.appointmentButton().isChecked());
        dialog.noteField().setText(QStringLiteral("not now"));
        dialog.reject();
        QVERIFY(dialog.externalButton().isChecked());
        QVERIFY(dialog.noteField().text().isEmpty());
    }

    void writingTemplatesFollowTheirStates()
    {
        Panel p;
        WritingTemplates& templates = p.fixture.context->writingTemplates();
        TemplateDialog& dialog = p.panel().buttons().templateDialog();
        QTest::mouseClick(&p.panel().buttons().button(3), Qt::LeftButton);
        QTRY_VERIFY(dialog.isVisible());
        QCOMPARE(dialog.state(), TemplateDialog::State::Idle);
        QVERIFY(!dialog.titleField().isEnabled());
        QVERIFY(!dialog.confirmButton().isEnabled() && !dialog.deleteButton().isEnabled());

        QTest::mouseClick(&dialog.addButton(), Qt::LeftButton);
        QCOMPARE(dialog.state(), TemplateDialog::State::Adding);
        QCOMPARE(dialog.titleField().placeholderText(), QStringLiteral("输入新模板内容"));
        QTest::mouseClick(&dialog.confirmButton(), Qt::LeftButton); // a blank title: nothing
        QCOMPARE(dialog.state(), TemplateDialog::State::Adding);
        QVERIFY(templates.templates().isEmpty());
        dialog.titleField().setText(QStringLiteral("  Review  "));
        dialog.contentField().setPlainText(QStringLiteral("  What went well?  "));
        QTest::mouseClick(&dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog.state(), TemplateDialog::State::Idle);
        QCOMPARE(templates.templates().size(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("title")).toString(),
                 QStringLiteral("Review"));
        QCOMPARE(templates.templates()[0].value(QStringLiteral("content")).toString(),
                 QStringLiteral("What went well?"));

        // A double click selects and copies.
        QListWidget& list = dialog.list();
        const QRect item = list.visualItemRect(list.item(0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(dialog.state(), TemplateDialog::State::Editing);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("What went well?"));
        // Editing with a cleared title keeps the id, the place and an empty title.
        dialog.titleField().clear();
        QTest::mouseClick(&dialog.confirmButton(), Qt::LeftButton);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(templates.templates()[0].value(QStringLiteral("title")).toString(), QString());

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(0)).center());
        QTest::mouseClick(&dialog.deleteButton(), Qt::LeftButton);
        QVERIFY(templates.templates().isEmpty());
        dialog.reject();
        QCOMPARE(dialog.state(), TemplateDialog::State::Idle);
    }
};

HOURBLOOM_TEST_MAIN(TestTaskView, QApplication)
#include "TestTaskView.moc"
