/*
 * Checks that a long Markdown note, shown bit by bit, ends up the same as if it had been laid out
 * in one go. The first test feeds a mixed note to a browser, waits for its "complete" property and
 * compares the result block by block with a single document built from the whole HTML. The second
 * goes through the task record with a note longer than the preview limit: its beginning shows at
 * once, the rest follows from a worker thread, and a newer task must win over a rendering still
 * under way.
 */
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/today/Markdown.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/NotesDocument.h"
#include "ui/today/TaskRecord.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QThreadPool>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// What a reader sees of a document, block by block: the text, the heading
// level, the list's style and the item's number, whether it is in a table,
// and the margins.
QStringList outline(QTextDocument& document)
{
    // One string for each block, so a failed comparison names the first block that differs. A
    // block outside a list reads "list 0 #-1"; item numbers count from zero, so the first item is
    // #0.
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextList* list = block.textList();
        out.append(QStringLiteral("%1 | h%2 | list %3 #%4 | table %5 | %6/%7")
                       .arg(block.text())
                       .arg(format.headingLevel())
                       .arg(list ? int(list->format().style()) : 0)
                       .arg(list ? list->itemNumber(block) : -1)
                       .arg(QTextCursor(block).currentTable() != nullptr)
                       .arg(format.topMargin())
                       .arg(format.bottomMargin()));
    }
    return out;
}

// A diary of every kind of block, with lists, a table and a paragraph too
// long to be shown in one piece.
QString mixedNote()
{
    QStringList lines{QStringLiteral("# Week"), QString(), QStringLiteral("Plain words.")};
    for (int i = 1; i <= 120; ++i) {
        // Each third task is ticked: tasks 1 and 2 get a space, task 3 an x, which makes 40 ticked
        // of 120.
        lines.append(QStringLiteral("- [%1] task %2").arg(i % 3 ? u' ' : u'x').arg(i));
    }
    lines.append({QString(), QStringLiteral("| a | b |"), QStringLiteral("|---|---|")});
    for (int i = 1; i <= 140; ++i) {
        lines.append(QStringLiteral("| r%1 | ==x== |").arg(i));
    }
    lines.append({QString(), QStringLiteral("> quoted"), QString(), QStringLiteral("```"),
                  QStringLiteral("code"), QStringLiteral("```"), QString()});
    for (int i = 1; i <= 110; ++i) {
        lines.append(QStringLiteral("%1. step").arg(i));
    }
    lines.append(QString());
    for (int i = 1; i <= 300; ++i) {
        lines.append(QStringLiteral("line %1 of a long paragraph").arg(i));
    }
    lines.append({QString(), QStringLiteral("## The end")});
    return lines.join(u'\n');
}

} // namespace

class TestLongNotes final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void piecesShowWhatOneDocumentWould()
    {
        const QString note = mixedNote();
        const QStringList pieces = markdown::toHtmlPieces(note);
        // With a note that came out as one piece, the comparison below would prove nothing about
        // the joins.
        QVERIFY(pieces.size() > 5);
        MarkdownBrowser browser;
        browser.resize(500, 400);
        browser.show();
        browser.addTaskBoxes();
        // The spy is set up before the note is shown, so that a signal sent early is counted too.
        QSignalSpy completed(&browser, &MarkdownBrowser::completed);
        browser.showMarkdown(note);
        QVERIFY(!browser.property("complete").toBool());
        QTRY_VERIFY(browser.property("complete").toBool());
        QCOMPARE(completed.size(), 1);

        NotesDocument whole;
        whole.setDefaultStyleSheet(MarkdownBrowser::markdownStyle());
        QString html = markdown::toHtml(note);
        html.chop(1); // the last line end, as where pieces are added
        whole.setHtml(html);
        // Numbering and margins are where a badly joined piece shows: the last of the 110 steps
        // must still be item #109, not start again from #0.
        QCOMPARE(outline(*browser.document()), outline(whole));
    }

    void aLongNoteIsRenderedAside()
    {
        QString note = mixedNote();
        // Whole copies are added until the limit is passed, so the text still begins with "Week"
        // and closes with "The end".
        while (note.size() <= markdown::limits::previewChars) {
            note += u'\n' + mixedNote();
        }
        TaskRecord record;
        record.resize(500, 400);
        record.show();
        record.setTask(1, note);
        // Its beginning at once, the rest when rendered.
        auto& display = child<MarkdownBrowser>(record, QStringLiteral("renderedDescription"));
        const auto complete = [&] { return display.property("complete").toBool(); };
        QVERIFY(display.toPlainText().startsWith(u"Week"));
        QVERIFY(!complete());
        QTRY_VERIFY_WITH_TIMEOUT(complete(), 60'000);
        QVERIFY(display.toPlainText().endsWith(u"The end"));
        // One ending for each copy in the note: the rest neither repeats the beginning already
        // shown nor loses a copy.
        QCOMPARE(display.toPlainText().count(u"The end"), note.count(u"The end"));

        // A note asked for while another renders: the other never shows.
        record.setTask(1, note);
        // No event is handled between the two calls, so the long note cannot have been finished on
        // screen before the second task is set.
        record.setTask(2, QStringLiteral("# Other"));
        // First the workers finish, then the event loop runs for a moment to deliver what they
        // posted. Without both steps a late result could arrive after the check and go unnoticed.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCOMPARE(display.toPlainText().trimmed(), QStringLiteral("Other"));
        QVERIFY(complete());
    }
};

HOURBLOOM_TEST_MAIN(TestLongNotes, QApplication)
#include "TestLongNotes.moc"
