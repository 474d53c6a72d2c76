/*
 * Checks that text a user has stored cannot make the program open a file when it is shown. Picture
 * addresses are planted in notes, tile descriptions, search words, tag names and to-do titles, the
 * views are drawn or hovered, and a FileOpenLog then tells which watched paths were opened. The
 * first test opens files on purpose, which shows that an empty answer in the others means
 * something. The order matters: Pictures writes its file and changes the working folder first, and
 * the log is created after that but before the step being watched.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FileOpenLog.h"
#include "FindChild.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/ActivityOperations.h"
#include "core/activities/NewActivities.h"
#include "core/review/SearchIndex.h"
#include "core/shell/HomePage.h"
#include "core/today/TaskService.h"
#include "ui/activities/ManagedTagChip.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/review/SearchCard.h"
#include "ui/review/SearchView.h"
#include "ui/shell/HomeView.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/RecordStripView.h"
#include "ui/today/TaskRecord.h"
#include "ui/today/TaskView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolTip>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// A picture in a folder of its own, which is also the working folder, so a
// relative address would find it too.
struct Pictures
{
    // Must stay above file: members are initialised in the order they are declared, and file asks
    // dir for its path. The destructor body runs before the members are destroyed, so the working
    // folder is switched back before this directory is removed.
    QTemporaryDir dir;
    QString saved = QDir::currentPath();
    QString file = dir.filePath(QStringLiteral("red.png"));

    Pictures()
    {
        // Eight pixels square and opaque red, so a picture that was really loaded cannot pass for
        // the transparent 1x1 one that the views should show.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const bool written = red.save(file);
        QVERIFY(written);
        QDir::setCurrent(dir.path());
    }
    ~Pictures() { QDir::setCurrent(saved); }

    // A device that would never end if it were read.
    static QStringList refused() { return {QStringLiteral("/dev/zero")}; }
    // What of the log touched the pictures or the refused devices.
    QStringList touched(const FileOpenLog& log) const
    {
        // The result keeps the log's order and any repeats. Matching on the bare file name also
        // catches an open by relative address, and the folder prefix catches anything else in
        // there. /etc/passwd is watched too but not refused, since reading it would come to an
        // end.
        QStringList out;
        for (const QString& path : log.paths()) {
            if (path.contains(u"red.png") || path.startsWith(dir.path()) ||
                refused().contains(path) || path == u"/etc/passwd") {
                out.append(path);
            }
        }
        return out;
    }
};

// Shows the tooltip a widget gives at a point, as hovering would.
void hover(QWidget& widget, const QPoint& point)
{
    // Sending the event directly skips the delay of a real hover. The event needs the point twice,
    // in the widget's coordinates to find what lies there and in global ones to place the tooltip.
    QHelpEvent help(QEvent::ToolTip, point, widget.mapToGlobal(point));
    QApplication::sendEvent(&widget, &help);
}

// Every picture of a document other than the task boxes is an empty one.
void picturesAreBlank(QTextDocument& document)
{
    // A text document holds a picture as a character with an image format, so every fragment of
    // every block is looked at.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QString name = format.toImageFormat().name();
            const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(name));
            const QImage image = picture.value<QImage>();
            if (name.startsWith(u"hourbloom-box:")) {
                // Task boxes are real drawings. Being wider than one pixel tells them from the
                // blank, so blanking everything would fail too.
                QVERIFY2(image.width() > 1, qPrintable(name));
                continue;
            }
            // A missing resource is not enough, because Qt draws a placeholder icon for one. The
            // answer has to be a valid image of 1x1 pixels, and the next check makes sure it is
            // fully transparent.
            QVERIFY2(picture.isValid() && image.size() == QSize(1, 1), qPrintable(name));
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        }
    }
}

} // namespace

class TestNoFileReads final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initEmbeddedResources();
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
    }

    void theLogSeesWhatIsOpened()
    {
        Pictures pictures;
        const FileOpenLog log(Pictures::refused());
        QFile file(pictures.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFile zero(QStringLiteral("/dev/zero"));
        // The log does more than record. This device can normally be opened for reading; here the
        // open fails because the path is on the refused list, and the attempt is still logged.
        QVERIFY(!zero.open(QIODevice::ReadOnly));
        QCOMPARE(pictures.touched(log), QStringList({pictures.file, QStringLiteral("/dev/zero")}));
    }

    void notesNamePictures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a path") << QStringLiteral("%1");
        QTest::newRow("a file address") << QStringLiteral("file://%1");
        QTest::newRow("relative") << QStringLiteral("red.png");
        QTest::newRow("a system file") << QStringLiteral("/etc/passwd");
        QTest::newRow("a device without end") << QStringLiteral("/dev/zero");
        // Inline data needs no file, so the log would stay empty even if it were shown. This row
        // depends on picturesAreBlank.
        QTest::newRow("embedded data")
            << QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ"
                              "AAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    }
    void notesNamePictures()
    {
        QFETCH(QString, address);
        Pictures pictures;
        // The temporary path is known only once Pictures exists, so rows that need it carry %1 in
        // its place; the others are used as they are.
        const QString url = address.contains(u"%1") ? address.arg(pictures.file) : address;
        // The same address goes in three ways: as a plain Markdown picture, inside angle brackets,
        // and as a raw HTML tag. arg() fills every %1 at once. The box must survive the blanking.
        const QString notes = QStringLiteral("# Seen\n\n![p](%1) and ![q](<%1>)\n\n- [ ] box\n\n"
                                             "<img src=\"%1\">")
                                  .arg(url);

        const FileOpenLog log(Pictures::refused());
        TaskRecord record;
        record.resize(500, 400);
        record.setTask(1, notes);
        record.show();
        QVERIFY(QTest::qWaitForWindowExposed(&record));
        (void)record.grab();
        // The card takes HTML made from the notes, while the record above takes the Markdown
        // itself, so both routes to the screen are covered.
        SearchCard card(search::notesHtml(notes), QStringLiteral("Seen"));
        card.show();
        (void)card.grab();
        // The log is compared before picturesAreBlank asks the documents for their pictures, so it
        // holds only what drawing caused.
        QCOMPARE(pictures.touched(log), QStringList());
        picturesAreBlank(
            *child<MarkdownBrowser>(record, QStringLiteral("renderedDescription")).document());
        picturesAreBlank(*child<QTextBrowser>(card, QStringLiteral("cardText")).document());
    }

    void storedTextInTooltipsIsText()
    {
        Pictures pictures;
        const QString hostile =
            QStringLiteral("<img src=\"%1\"><img src=\"/dev/zero\">").arg(pictures.file);
        // One log spans the strip, the search page and the tag chip, and is compared once at the
        // end.
        const FileOpenLog log(Pictures::refused());

        RecordStripView strip;
        StripTile tile;
        tile.mark = QStringLiteral("🔋");
        tile.value = QStringLiteral("5");
        tile.description = hostile;
        strip.setTiles({tile});
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        hover(strip, strip.accessibleParts().at(0).rect.center());
        QTRY_VERIFY(QToolTip::isVisible());
        // QToolTip renders text that looks like HTML as rich text, pictures included, so a tag
        // left as it was typed would be interpreted.
        QVERIFY2(!QToolTip::text().contains(u"<img"), qPrintable(QToolTip::text()));
        QToolTip::hideText();

        // Typed words the search page repeats.
        ContextFixture fixture;
        SearchView search(fixture.context->store());
        search.show();
        search.field().setText(hostile);
        QTRY_VERIFY(!search.property("filling").toBool());
        (void)search.grab();

        Tag tag;
        tag.id = 7;
        tag.name = hostile;
        ManagedTagChip chip(tag, false);
        chip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chip));
        (void)chip.grab();
        // Joined into one string so that a failed comparison prints the paths themselves.
        QCOMPARE(pictures.touched(log).join(u' '), QString());
    }

    void todoTitlesInTheTimelineAreText()
    {
        const ScopedTimeZone zone("Europe/Berlin");
        Pictures pictures;
        // Berlin is at UTC+1 in December, so the local time in the timeline is 10:07 whatever zone
        // the machine is set to.
        ContextFixture fixture(at("2026-12-15T10:07:00+01:00"));
        auto page = std::make_unique<HomePage>(*fixture.context);
        // The reference outlives the move below, because moving the unique_ptr hands over
        // ownership and leaves the HomePage at its address.
        HomeLists& lists = page->lists();
        HomeView view(*fixture.context, std::move(page));
        view.resize(1200, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(QStringLiteral("<img src=\"%1\">").arg(pictures.file));
        a.estPomoI.set(QStringLiteral("1"));
        // Copied out now, since the activity is moved from when it is added and picking it needs
        // the id.
        const qint64 activity = *a.id;
        lists.act(&ActivityOperations::addActivity, std::move(a));
        // The clock moves only by hand; without this, adding and picking would happen at the same
        // instant.
        fixture.clock->advanceMs(1000);
        lists.act(&ActivityOperations::pickActivityTodo, activity);

        // Created only now, so the setup above is not logged and the hover is what gets watched.
        const FileOpenLog log(Pictures::refused());
        TimeBlocks& timeline = child<TimeBlocks>(view, QStringLiteral("timeBlocks"));
        // The planned pomodoro, where the screen reader finds it too.
        QPoint centre;
        // The part is found by its accessible name, whose Chinese text marks a pomodoro as an
        // estimated allocation. If several match, the last one is hovered. The point stays null,
        // which is (0, 0), when none does.
        for (const PaintedPart& part : timeline.accessibleParts()) {
            if (part.name.contains(u"个番茄 (估计分配)")) {
                centre = part.rect.center();
            }
        }
        QVERIFY(!centre.isNull());
        hover(timeline, centre);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(!QToolTip::text().contains(u"<img"), qPrintable(QToolTip::text()));
        QToolTip::hideText();
        QCOMPARE(pictures.touched(log), QStringList());
    }
};

HOURBLOOM_TEST_MAIN(TestNoFileReads, QApplication)
#include "TestNoFileReads.moc"
