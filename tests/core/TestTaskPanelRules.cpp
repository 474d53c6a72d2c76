/*
 * Checks the rules behind a task's notes and its record strip: Markdown becomes HTML, a ticked box
 * is written back into the source, a caret finds its place, and ratings become coloured tiles.
 * Most checks are table-driven: a function ending in _data fills the rows, and the one of the same
 * name runs once for each row. Large notes are built by two small helpers, so that a row can sit
 * exactly on a limit or just beyond it. Whole-note rendering and rendering in pieces are compared
 * with each other, since joined pieces must equal the whole.
 */
#include "HostileNotes.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/today/Markdown.h"
#include "core/today/RecordStrip.h"

#include <QElapsedTimer>

// Lets Rgba be a test data column, which Qt stores in a QVariant. The macro has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(hourbloom::Rgba)

using namespace hourbloom;

namespace {

// `count` lines made from `line`, its "%1" the line's number (from 1).
QString lines(const QString& line, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i) {
        // replace() changes the string it is called on, so each round works on a copy. It fills in
        // every "%1" of the line, which lets one line carry its number twice.
        out.append(QString(line).replace(QStringLiteral("%1"), QString::number(i)));
    }
    return out.join(u'\n');
}

// A table of `columns` headed "c0", "c1"…, with `rows` rows "r0"… below.
QString table(int columns, int rows)
{
    QStringList heads;
    for (int c = 0; c < columns; ++c) {
        heads.append(u'c' + QString::number(c));
    }
    // For two columns this gives "|c0|c1|" and below it "|-|-|", the delimiter row that makes it a
    // table.
    QString text = u'|' + heads.join(u'|') + u"|\n|" + QStringLiteral("-|").repeated(columns);
    for (int r = 0; r < rows; ++r) {
        // The row's name takes the first cell, so only columns - 1 cells of "x" follow: "|r0|x|"
        // for two columns. The last row ends without a line break.
        text += u"\n|r" + QString::number(r) + QStringLiteral("|x").repeated(columns - 1) + u'|';
    }
    return text;
}

} // namespace

class TestTaskPanelRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a note, a text its HTML must contain and a text it must not contain; an empty
    // third column means there is nothing to rule out.
    void renders_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("contains");
        QTest::addColumn<QString>("lacks");
        QTest::newRow("a tracked todo's heading")
            << QStringLiteral("# Read papers") << QStringLiteral("<h1>Read papers</h1>")
            << QString();
        QTest::newRow("every line break kept")
            << QStringLiteral("one\ntwo") << QStringLiteral("one<br />\ntwo") << QString();
        QTest::newRow("highlight")
            << QStringLiteral("a ==very important== b")
            << QStringLiteral("a <mark>very important</mark> b") << QStringLiteral("==");
        QTest::newRow("highlight without its blanks")
            << QStringLiteral("== spaced ==") << QStringLiteral("<mark>spaced</mark>") << QString();
        QTest::newRow("an equals sign inside is no highlight")
            << QStringLiteral("==a=b==") << QStringLiteral("==a=b==") << QStringLiteral("<mark>");
        // The second "==" closes the highlight although a blank stands before it; that blank is
        // dropped from inside the mark, and the one after it stays in the text.
        QTest::newRow("unbalanced") << QStringLiteral("==open and == more")
                                    << QStringLiteral("<mark>open and</mark> more") << QString();
        QTest::newRow("never closed")
            << QStringLiteral("==open") << QStringLiteral("==open") << QStringLiteral("<mark>");
        // The text inside the mark must be escaped like any other, or a highlight would be a way
        // to get raw tags into the page.
        QTest::newRow("highlighted text is escaped")
            << QStringLiteral("==<b>&==") << QStringLiteral("<mark>&lt;b&gt;&amp;</mark>")
            << QStringLiteral("<b>");
        QTest::newRow("no highlight in code")
            << QStringLiteral("`==x==`") << QStringLiteral("<code>==x==</code>")
            << QStringLiteral("<mark>");
        QTest::newRow("raw html is text")
            << QStringLiteral("<script>alert(1)</script>")
            << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;") << QStringLiteral("<script");
        QTest::newRow("inline html is text")
            << QStringLiteral("a <b onclick=x>b</b>")
            << QStringLiteral("&lt;b onclick=x&gt;b&lt;/b&gt;") << QStringLiteral("<b ");
        // The link's text stays and only its target is emptied, so the reader still sees what was
        // written.
        QTest::newRow("a script link goes nowhere")
            << QStringLiteral("[x](javascript:alert(1))") << QStringLiteral("<a href=\"\">x</a>")
            << QStringLiteral("javascript");
        QTest::newRow("strikethrough")
            << QStringLiteral("~~gone~~") << QStringLiteral("<del>gone</del>") << QString();
        QTest::newRow("autolink") << QStringLiteral("see https://example.org now")
                                  << QStringLiteral("<a href=\"https://example.org\">")
                                  << QString();
        QTest::newRow("table") << QStringLiteral("|a|b|\n|-|-|\n|1|2|")
                               << QStringLiteral("<td>1</td>") << QString();
        // A box is drawn as an image inside a link, not as a form input. The link carries the
        // box's number, counted from 0, and its present state.
        QTest::newRow("task boxes")
            << QStringLiteral("- [ ] a\n1. [x] b")
            << QStringLiteral(
                   "<a href=\"hourbloom-task:0/unchecked\"><img src=\"hourbloom-box:unchecked\"")
            << QStringLiteral("<input");
        // The nested list must lose its bullets too: a single plain "<ul>" anywhere in the result
        // fails the row.
        QTest::newRow("a list of tasks shows its boxes without bullets")
            << QStringLiteral("- [ ] a\n- [x] b\n  - [ ] c")
            << QStringLiteral("<ul style=\"list-style-type: none;\">\n<li><a href=")
            << QStringLiteral("<ul>");
        // One item without a box is enough to keep the bullets of the whole list.
        QTest::newRow("a list with a plain item keeps its bullets")
            << QStringLiteral("- [ ] a\n- b") << QStringLiteral("<ul>")
            << QStringLiteral("list-style-type");
        QTest::newRow("a capital X ticks")
            << QStringLiteral("- [X] done") << QStringLiteral("hourbloom-box:checked") << QString();
    }
    void renders()
    {
        QFETCH(QString, source);
        QFETCH(QString, contains);
        QFETCH(QString, lacks);
        const QString html = markdown::toHtml(source);
        QVERIFY2(html.contains(contains), qPrintable(html));
        // Every string contains the empty string, so without this guard a row with nothing to rule
        // out would fail.
        if (!lacks.isEmpty()) {
            QVERIFY2(!html.contains(lacks), qPrintable(html));
        }
    }

    // Numbers follow the order in the note, not the depth: the nested box is 1, and the list begun
    // by the asterisk goes on with 2 instead of starting over.
    void boxesAreNumberedInOrder()
    {
        const QString html = markdown::toHtml(QStringLiteral("- [ ] a\n  - [x] inner\n* [ ] c"));
        QVERIFY(html.contains(u"hourbloom-task:0"));
        QVERIFY(html.contains(u"hourbloom-task:1/checked\"><img src=\"hourbloom-box:checked"));
        QVERIFY(html.contains(u"hourbloom-task:2"));
    }

    void taskLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("result");
        const QString two = QStringLiteral("- [ ] a\n1. [x] b");
        // n counts the task lines from 0, and only the line it names changes.
        QTest::newRow("tick the first") << two << 0 << true << QStringLiteral("- [x] a\n1. [x] b");
        // The marker keeps its own blank, then one more.
        QTest::newRow("untick the numbered one")
            << two << 1 << false << QStringLiteral("- [ ] a\n1.  [ ] b");
        // The indent is kept, while the three blanks after the box shrink to one. The plain line
        // above does not count, so the task line is number 0.
        QTest::newRow("indented") << QStringLiteral("text\n   - [ ]   c") << 0 << true
                                  << QStringLiteral("text\n   - [x] c");
        QTest::newRow("asterisk items are not task lines")
            << QStringLiteral("* [ ] a\n- [ ] b") << 0 << true
            << QStringLiteral("* [ ] a\n- [x] b");
        // Only the second line counts as a task line, so number 1 is past the end and the source
        // comes back unchanged.
        QTest::newRow("fewer task lines than boxes") << QStringLiteral("* [ ] a\n- [ ] b") << 1
                                                     << true << QStringLiteral("* [ ] a\n- [ ] b");
        // The bare box on the first line is passed over in the count, so number 0 means the second
        // line.
        QTest::newRow("a box needs text after it")
            << QStringLiteral("- [ ]\n- [ ] x") << 0 << true << QStringLiteral("- [ ]\n- [x] x");
    }
    void taskLines()
    {
        QFETCH(QString, source);
        QFETCH(int, n);
        QFETCH(bool, checked);
        QFETCH(QString, result);
        QCOMPARE(markdown::setTaskLine(source, n, checked), result);
    }

    void caretPlacement()
    {
        // " words" starts at offset 22 of this source and is six characters long, so the caret
        // belongs at 28, just before the line break. The final piece is only a line break and does
        // not move the caret past it.
        const QString source = QStringLiteral("# Title\n\nSome **bold** words\nand more");
        // "bold" then " words": the caret goes after the last piece found.
        QCOMPARE(markdown::caretAfter(source, {QStringLiteral("Some "), QStringLiteral("bold"),
                                               QStringLiteral(" words"), QStringLiteral("\n")}),
                 std::optional<qsizetype>(source.indexOf(u" words") + 6));
        QCOMPARE(markdown::caretAfter(source, {QStringLiteral("missing")}), std::nullopt);
        // A piece of nothing but blanks gives no place to hold on to, so alone it yields no caret
        // at all.
        QCOMPARE(markdown::caretAfter(source, {QStringLiteral("  ")}), std::nullopt);
        // Pieces are looked for in order: an earlier word after a later one is missing.
        QCOMPARE(markdown::caretAfter(source, {QStringLiteral("words"), QStringLiteral("Title")}),
                 std::nullopt);
    }

    void stripColours_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<Rgba>("energy");
        QTest::addColumn<Rgba>("reward");
        QTest::newRow("1") << qint64(1) << Rgba{255, 0, 0, 1.0} << Rgba{173, 216, 230, 1.0};
        QTest::newRow("10") << qint64(10) << Rgba{0, 255, 0, 1.0} << Rgba{0, 0, 139, 1.0};
        // Values run from 1 to 10, so 5 lies 4/9 of the way between the two end colours, each
        // channel rounded. Energy red is 255 * 5/9 = 141.7, giving 142, and green is 255 * 4/9 =
        // 113.3, giving 113.
        QTest::newRow("5") << qint64(5) << Rgba{142, 113, 0, 1.0} << Rgba{96, 120, 190, 1.0};
        QTest::newRow("held to 1")
            << qint64(-7) << Rgba{255, 0, 0, 1.0} << Rgba{173, 216, 230, 1.0};
    }
    void stripColours()
    {
        QFETCH(qint64, value);
        QFETCH(Rgba, energy);
        QFETCH(Rgba, reward);
        QCOMPARE(recordstrip::energyColor(value), energy);
        QCOMPARE(recordstrip::rewardColor(value), reward);
    }

    void stripTilesAreMergedByTime()
    {
        // The zone is set before any time is made, so that 09:05 is turned into milliseconds and
        // back into text by the same rules on every machine.
        const ScopedTimeZone zone("Europe/Berlin");
        const qint64 nine = QDateTime(QDate(2026, 12, 15), QTime(9, 5)).toMSecsSinceEpoch();
        TrackedTask task;
        RatingRecord energy;
        // An id doubles as the record's time in milliseconds. The energy rating is put a minute
        // after the interruption, so the tiles have to be sorted by time across the kinds of
        // record.
        energy.id.set(nine + 60'000);
        energy.value.set(1);
        task.energyRecords.set({energy});
        InterruptionRecord call;
        call.id.set(nine);
        call.interruptionClass.set(InterruptionClass::E);
        call.activityType.set(ActivityClass::S);
        task.interruptionRecords.set({call});
        RatingRecord reward;
        reward.value.set(10);
        task.rewardRecords.set({reward});
        const QList<StripTile> tiles = recordstrip::tiles(task);
        QCOMPARE(tiles.size(), 3);
        QCOMPARE(tiles[0].time, QStringLiteral("--:--")); // no id: first, no time
        QCOMPARE(tiles[1].value, QStringLiteral("EA"));
        QCOMPARE(tiles[1].mark, QStringLiteral("🌝"));
        QCOMPARE(tiles[1].color, (Rgba{0x99, 0x99, 0x99, 1.0}));
        QCOMPARE(tiles[1].time, QStringLiteral("09:05"));
        QCOMPARE(tiles[2].color, (Rgba{255, 0, 0, 1.0}));
    }

    // Notes beyond the limits: the count of a tag in the HTML, and a text it shows.
    void limits_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        // 40 markers are 16 levels of list and 24 left over, which must appear as plain text
        // before the "x".
        QTest::newRow("lists deeper than the limit are text")
            << QStringLiteral("- ").repeated(40) + u'x' << QStringLiteral("<ul") << 16
            << QStringLiteral("- ").repeated(24) + u'x';
        QTest::newRow("quotes deeper than the limit are text")
            << QStringLiteral("> ").repeated(40) + u'x' << QStringLiteral("<blockquote") << 16
            << QStringLiteral("&gt; ").repeated(24) + u'x';
        // One column more than the 64 allowed: no table is made, and the header "c64" is still
        // readable between its bars.
        QTest::newRow("a table wider than the limit is text")
            << table(65, 1) << QStringLiteral("<table") << 0 << QStringLiteral("|c64|");
        QTest::newRow("a table as wide as the limit")
            << table(64, 1) << QStringLiteral("<table") << 1 << QStringLiteral("<th>c63</th>");
        // 128 cells a table: 63 rows below the header, then 64.
        QTest::newRow("a long table is cut into tables")
            << table(2, 200) << QStringLiteral("<table") << 4 << QStringLiteral("<td>r199</td>");
        // Two header cells, one for each column, are all there may be: the tables that go on have
        // none.
        QTest::newRow("its header is shown once")
            << table(2, 200) << QStringLiteral("<th>") << 2 << QStringLiteral("<th>c1</th>");
        // 120 items split into 50, 50 and 20. The middle list has neither the true start nor the
        // true end, so both its margins are zero and no gap shows at the seams.
        QTest::newRow("a long list is cut into lists")
            << lines(QStringLiteral("- item %1"), 120) << QStringLiteral("<ul") << 3
            << QStringLiteral("<ul style=\"margin-top: 0px; margin-bottom: 0px;\">");
        // Qt numbers every list from 1: those that go on carry their numbers.
        QTest::newRow("a long numbered list numbers on")
            << lines(QStringLiteral("%1. item"), 120) << QStringLiteral("list-style-type: none")
            << 2 << QStringLiteral("<li>101. item</li>");
        QTest::newRow("closing brackets stay")
            << lines(QStringLiteral("%1) item"), 60) << QStringLiteral("<ol") << 2
            << QStringLiteral("<li>51) item</li>");
        QTest::newRow("a long paragraph is cut at line breaks")
            << lines(QStringLiteral("line %1 of one paragraph"), 600) << QStringLiteral("<p") << 15
            << QStringLiteral("<p style=\"margin-top: 0px; margin-bottom: 0px;\">line");
        // Without a blank or line break the cut falls every 2048 characters: four full parts and
        // one of 1808.
        QTest::newRow("a long word is cut anywhere")
            << QString(10'000, u'w') << QStringLiteral("<p") << 5 << QString(2048, u'w');
        // 5000 characters make parts of 2048, 2048 and 904. Only the last has just its top margin
        // removed, because the space below the heading must remain.
        QTest::newRow("a long heading is cut too")
            << u"# " + QString(5'000, u'h') << QStringLiteral("<h1") << 3
            << QStringLiteral("<h1 style=\"margin-top: 0px;\">");
        // The items of a tight list have no paragraph of their own, so 3000 characters stay in one
        // run although a paragraph would be cut at 2048.
        QTest::newRow("a tight list's text is not cut")
            << lines(QStringLiteral("- %1 ") + QString(3000, u'a'), 2) << QStringLiteral("<p") << 0
            << QString(3000, u'a');
    }
    void limits()
    {
        QFETCH(QString, source);
        QFETCH(QString, tag);
        QFETCH(int, count);
        QFETCH(QString, shown);
        const QString html = markdown::toHtml(source);
        QCOMPARE(html.count(tag), count);
        // The failure message shows just the start of the HTML, which can be very long for these
        // notes.
        QVERIFY2(html.contains(shown), qPrintable(html.left(2000)));
    }

    void longNotesComeInPieces()
    {
        // Three hundred task lines: lists of fifty items, in pieces of their own.
        const QString tasks = lines(QStringLiteral("- [ ] task %1"), 300);
        const QStringList pieces = markdown::toHtmlPieces(tasks);
        QVERIFY(pieces.size() > 1);
        // The pieces joined with nothing between them are exactly the whole rendering, so showing
        // a note piece by piece changes nothing in it.
        QCOMPARE(pieces.join(QString()), markdown::toHtml(tasks));
        // Boxes are numbered through all of them, in order.
        QVERIFY(pieces.first().contains(u"hourbloom-task:0/unchecked"));
        QVERIFY(pieces.last().contains(u"hourbloom-task:299/unchecked"));
        QCOMPARE(pieces.join(QString()).count(u"hourbloom-box:unchecked"), 300);
        // Every part of the list still draws its boxes alone, in one style attribute.
        for (const QString& piece : pieces) {
            QCOMPARE(piece.count(u"list-style-type: none;"), piece.count(u"<ul"));
            // This text would appear if a list received a second style attribute after the first,
            // instead of both settings sharing one.
            QVERIFY2(!piece.contains(u"\" style="), qPrintable(piece.left(200)));
        }
        for (const QString& piece : pieces) {
            // The weight is a target rather than a hard edge: a piece may go over it, but never
            // beyond twice as much.
            QVERIFY(piece.size() <= markdown::limits::pieceWeight * 2);
        }
        // Quotes nested to the limit around a long text: each piece holds
        // the whole nest around a part of the text.
        const QString quotes = QStringLiteral("> ").repeated(10'000) + u'x';
        // Only the allowed depth becomes quotes; the thousands of markers left over are the long
        // text that has to be divided. Equal counts of opening and closing tags show that each
        // piece is complete by itself.
        const QStringList quoted = markdown::toHtmlPieces(quotes);
        QVERIFY(quoted.size() > 1);
        for (const QString& piece : quoted) {
            QCOMPARE(piece.count(u"<blockquote"), markdown::limits::nesting);
            QCOMPARE(piece.count(u"</blockquote>"), markdown::limits::nesting);
            QVERIFY(piece.size() <= markdown::limits::pieceWeight * 2);
        }
        QVERIFY(quoted.last().contains(u"&gt; x"));
        // An ordinary note is one piece.
        QCOMPARE(markdown::toHtmlPieces(QStringLiteral("# Title\n\n- [ ] a\n\n|a|b|\n|-|-|\n|1|2|"))
                     .size(),
                 1);
    }

    void aPreviewIsTheStartOfTheNote()
    {
        const QString note = lines(QStringLiteral("## Day %1\n\nSome words on day %1."), 2000);
        const markdown::Preview preview = markdown::preview(note);
        QVERIFY(preview.cut);
        // The preview's first piece must match the full rendering's, so that nothing already shown
        // changes when the rest of the note follows.
        QCOMPARE(preview.pieces.first(), markdown::toHtmlPieces(note).first());
        // The cut falls at a line's end.
        QVERIFY(preview.pieces.join(QString()).endsWith(u"</p>\n") ||
                preview.pieces.join(QString()).endsWith(u"</h2>\n"));
        const QString shortNote = QStringLiteral("# Short");
        // A note short enough is not cut, and its preview is the same list of pieces as the full
        // rendering.
        QVERIFY(!markdown::preview(shortNote).cut);
        QCOMPARE(markdown::preview(shortNote).pieces, markdown::toHtmlPieces(shortNote));
    }

    void hostileNotesRender_data()
    {
        QTest::addColumn<QString>("source");
        for (const HostileNote& note : hostileNotes(10)) {
            QTest::newRow(note.key) << note.text;
        }
    }
    void hostileNotesRender()
    {
        QFETCH(QString, source);
        const QStringList pieces = markdown::toHtmlPieces(source);
        QVERIFY(!pieces.join(QString()).isEmpty());
        // Nothing of the text is lost: its last characters are shown.
        const QString end = source.trimmed().right(1);
        // The end is taken from the trimmed source, because blanks at the end of a note need not
        // show in its HTML.
        QVERIFY(pieces.last().contains(end));
    }

    // These rows ask only that rendering returns with some HTML. Their sizes are meant to bring
    // out recursion that goes too deep and work that grows faster than the note.
    void anyInputRenders_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("deeply nested lists") << QStringLiteral("- ").repeated(20'000) + u'x';
        QTest::newRow("deeply nested quotes") << QStringLiteral(">").repeated(20'000) + u'x';
        // Fourteen characters repeated 75,000 times are 1,050,000, just over the 1,048,576 of a
        // mebi.
        QTest::newRow("a mebibyte") << QStringLiteral("word ==mark== ").repeated(75'000);
        QTest::newRow("unbalanced equals") << QStringLiteral("==a ").repeated(100'000);
        // Leaked its highlight before: the table drops what the extension made.
        QTest::newRow("a highlight in a table header")
            << QStringLiteral("==a== | b |\n|---|---|\n| ==c== | d |");
        // The length is given explicitly because a QString made from a bare character pointer
        // would end at the first nul.
        QTest::newRow("nul bytes") << QString(QStringLiteral("a\0b\0").data(), 4);
        QTest::newRow("brackets") << QStringLiteral("[").repeated(50'000);
        QTest::newRow("emphasis") << QStringLiteral("*a **b ").repeated(50'000);
    }
    void anyInputRenders()
    {
        QFETCH(QString, source);
        const QString html = markdown::toHtml(source);
        QVERIFY(!html.isEmpty());
    }
};

// The .moc file included after this holds the meta-object code of the class above. It has to
// follow the class, since a Q_OBJECT class declared in a .cpp file is visible nowhere else.
HOURBLOOM_CORE_TEST_MAIN(TestTaskPanelRules)
#include "TestTaskPanelRules.moc"
