/*
 * Types words into the search page and checks which cards come up, in what order and with what
 * text. The shared harness fills a store with the lists below, puts a page on it, sets the field's
 * text and waits until the page has stopped filling. Results are then read off the child widgets,
 * while two properties of the page tell whether it is still filling and how often it has read the
 * store. Other tests build a card alone, a page on a store in a file, or a whole main window.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FakeWindowOperations.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/common/ThemeColors.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "ui/common/Theme.h"
#include "ui/kit/RoundButton.h"
#include "ui/review/SearchCard.h"
#include "ui/review/SearchView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/today/MarkdownBrowser.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace Qt::StringLiterals;

namespace {

const qint64 deadline = QDateTime(QDate(2026, 12, 18), QTime(17, 30)).toMSecsSinceEpoch();

const QString todoList = QStringLiteral(
    "[{\"id\":11,\"activityId\":1,\"activityTitle\":\"pomodoro review\",\"idFormated\":\"1\"},"
    "{\"id\":12,\"activityId\":2,\"activityTitle\":\"写周报\",\"dueDate\":%1},"
    "{\"id\":13,\"activityId\":3,\"idFormated\":\"3\"}]");
const QString scheduleList = QStringLiteral(
    "[{\"id\":21,\"activityId\":4,\"activityTitle\":\"组会\",\"activityDueRange\":[%1,\"60\"],"
    "\"location\":\"三楼会议室\"},"
    "{\"id\":22,\"activityId\":5,\"activityTitle\":\"牙医\",\"activityDueRange\":[null,\"0\"]}]");
const QString taskList = QStringLiteral("[{\"id\":31,\"source\":\"schedule\",\"sourceId\":22,"
                                        "\"description\":\"# 复诊\\n\\n问问 **Pomodoro** 医生\"},"
                                        "{\"id\":32,\"source\":\"todo\",\"sourceId\":12,"
                                        "\"description\":\"周报写 [链接](https://example.org)\"},"
                                        "{\"id\":33,\"source\":\"todo\",\"sourceId\":13}]");

MarkdownBrowser& textOf(const SearchCard& card)
{
    return child<MarkdownBrowser>(card, u"cardText"_s);
}

// The places a card shows marked: the word found, on the strong yellow.
int marksOf(const SearchCard& card, const QString& word)
{
    const QTextDocument* document = textOf(card).document();
    const QColor marked = themeColor(u"--color-yellow");
    int marks = 0;
    // A null cursor makes the first find begin at the top of the document; each later one goes on
    // behind the match just returned. Without a case flag, find ignores case.
    QTextCursor at;
    for (int found = 0; found < 1000; ++found) {
        at = document->find(word, at);
        if (at.isNull()) {
            break;
        }
        // The cursor stands at the end of its match and charFormat() describes the character
        // before it, so the last letter of the word decides whether the place counts.
        if (at.charFormat().background().color() == marked) {
            ++marks;
        }
    }
    return marks;
}

// A store with todos, schedules and task notes of several days.
struct Search
{
    // Declared before the page and so destroyed after it: the page is built on the store that this
    // context holds.
    ContextFixture fixture;
    std::unique_ptr<SearchView> page;

    Search()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        KeyValueStore& store = fixture.context->store();
        QVERIFY(store.set(StorageKeys::TODO, todoList.arg(deadline)));
        QVERIFY(store.set(StorageKeys::SCHEDULE, scheduleList.arg(deadline)));
        QVERIFY(store.set(StorageKeys::TASK, taskList));
        page = std::make_unique<SearchView>(store);
        page->resize(900, 700);
        page->show();
    }

    // Setting the text is enough to start a search; no key or button follows. Cards come while the
    // event loop runs, so they can be counted only after the wait. A property the page does not
    // have would read as false and end the wait at once.
    void type(const QString& text)
    {
        page->field().setText(text);
        QTRY_VERIFY(!page->property("filling").toBool());
    }
    // Looked up afresh on each call, since a new search can replace the cards.
    QList<SearchCard*> cards() const { return page->findChildren<SearchCard*>(); }
    // The hits of the shown search as the page tells them: the cards shown and
    // those "显示更多结果" still holds.
    qsizetype hitCount() const
    {
        // With 45 hits, 20 cards are shown and the button speaks of 25 more, so the sum is 20 + 25
        // = 45. While the button is hidden its text is left out of the count.
        qsizetype count = cards().size();
        const RoundButton& more = child<RoundButton>(*page, u"moreResults"_s);
        if (more.isVisible()) {
            count += QRegularExpression(u"(\\d+)"_s).match(more.text()).captured(1).toLongLong();
        }
        return count;
    }
    int storeReads() const { return page->property("storeReads").toInt(); }
    QStringList titles() const
    {
        QStringList result;
        for (SearchCard* card : cards()) {
            result.append(card->accessibleName());
        }
        return result;
    }
    QString cardText(int i) const { return textOf(*cards()[i]).toPlainText(); }
};

} // namespace

class TestSearchView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void nothingUntilThereIsAWord()
    {
        Search s;
        QVERIFY(s.cards().isEmpty());
        QCOMPARE(s.storeReads(), 0); // nothing is read before a search
        // Among the titles and notes, x occurs only in the address inside note 32, so there is a
        // card to take away when the field is emptied.
        s.type(QStringLiteral("x"));
        s.type(QString());
        QVERIFY(s.cards().isEmpty());
        QCOMPARE(s.hitCount(), 0);
        QVERIFY(!child<QLabel>(*s.page, u"searchStatus"_s).isVisible());
    }

    void hits_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("case does not matter")
            << "POMO" << QStringList{u"pomodoro review"_s, u"牙医"_s};
        QTest::newRow("by the notes only") << "复诊" << QStringList{u"牙医"_s};
        QTest::newRow("todos before schedules") << "会" << QStringList{u"组会"_s};
        QTest::newRow("a title and a note") << "周报" << QStringList{u"写周报"_s};
        QTest::newRow("nothing") << "火星" << QStringList{};
    }
    void hits()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        Search s;
        s.type(query);
        QCOMPARE(s.titles(), titles);
        QCOMPARE(s.hitCount(), titles.size());
        // A search that finds nothing says so.
        QCOMPARE(child<QLabel>(*s.page, u"searchStatus"_s).isVisible(), titles.isEmpty());
        // Each card is as tall as what it holds, however few they are.
        QCoreApplication::processEvents();
        for (SearchCard* card : s.cards()) {
            QCOMPARE(card->height(), card->sizeHint().height());
            QVERIFY(card->height() < s.page->height() / 2);
            // No empty space under the text, as shown at the card's width.
            const MarkdownBrowser& browser = textOf(*card);
            // The height of the text as wrapped at the browser's present width; up to 4 pixels
            // more are accepted before the rest counts as empty space.
            const double text = browser.document()->size().height();
            QVERIFY2(browser.height() <= text + 4,
                     qPrintable(QStringLiteral("%1 over %2").arg(browser.height()).arg(text)));
        }
    }

    void theCards()
    {
        Search s;
        s.type(QStringLiteral("o"));
        const QLocale locale;
        const QString date = locale.toString(QDate(2026, 12, 18), QLocale::ShortFormat) + u' ' +
                             locale.toString(QTime(17, 30), QLocale::ShortFormat);
        // Todos in stored order, then schedules; one without a title never matches by it.
        QCOMPARE(s.titles(), (QStringList{u"pomodoro review"_s, u"写周报"_s, u"牙医"_s}));
        QVERIFY(s.cardText(0).contains(QStringLiteral("截止日期: 无")));
        QVERIFY(s.cardText(1).contains(QStringLiteral("截止日期: ") + date));
        // A schedule without a start or a place.
        QVERIFY(s.cardText(2).contains(QStringLiteral("位置: 无")));
        QVERIFY(s.cardText(2).contains(QStringLiteral("截止日期: \n")));
        // The notes are rendered Markdown, the word marked where it stands.
        const QString html = textOf(*s.cards()[2]).toHtml();
        QVERIFY(html.contains(QStringLiteral("复诊")));
        QVERIFY(!s.cardText(2).contains(u'#'));
        QCOMPARE(marksOf(*s.cards()[2], u"o"_s), 4); // the four o of "Pomodoro"
        QVERIFY(marksOf(*s.cards()[0], u"o"_s) >= 2);

        // 三楼 occurs only in the place of a schedule, which a card shows but the search does not
        // look at.
        s.type(QStringLiteral("三楼"));
        QCOMPARE(s.titles(), QStringList{});
        s.type(QStringLiteral("组会"));
        QVERIFY(s.cardText(0).contains(QStringLiteral("位置: 三楼会议室")));
        QVERIFY(s.cardText(0).contains(QStringLiteral("截止日期: ") + date));
    }

    // A hit inside a highlighted passage stands out from the highlight and reads.
    void aHitInsideAHighlightShows_data()
    {
        QTest::addColumn<theme::Scheme>("scheme");
        QTest::newRow("light") << theme::Scheme::Light;
        QTest::newRow("dark") << theme::Scheme::Dark;
    }
    void aHitInsideAHighlightShows()
    {
        QFETCH(theme::Scheme, scheme);
        theme::setScheme(scheme);
        // The scheme belongs to the whole process. The guard puts it back even when a check below
        // fails and returns early, so the dark row does not colour later tests.
        const auto restore = qScopeGuard([] { theme::setScheme(theme::Scheme::Light); });
        SearchCard card(QStringLiteral("<p>记下 <mark>三个关键公式</mark>。</p>"),
                        QStringLiteral("公式"));
        QCOMPARE(marksOf(card, u"公式"_s), 1);
        const QTextCursor hit = textOf(card).document()->find(QStringLiteral("公式"));
        const QTextCharFormat format = hit.charFormat();
        const QColor back = format.background().color();
        const QColor text = format.foreground().color();
        QVERIFY(back != themeColor(u"--color-yellow-light"));
        const auto rgba = [](const QColor& c) { return Rgba{c.red(), c.green(), c.blue()}; };
        QVERIFY2(theme::contrastRatio(rgba(text), rgba(back)) >= 4.5, qPrintable(text.name()));
    }

    void linksInNotesLeaveThroughThePage()
    {
        Search s;
        s.type(QStringLiteral("周报"));
        QSignalSpy opened(s.page.get(), &SearchView::linkRequested);
        Q_EMIT textOf(*s.cards()[0]).anchorClicked(QUrl(QStringLiteral("https://example.org")));
        Q_EMIT textOf(*s.cards()[0])
            .anchorClicked(QUrl(QStringLiteral("hourbloom-task:0/checked")));
        // Two addresses were clicked and one signal is expected: a web link goes out through the
        // page, one of the hourbloom-task scheme does not.
        QCOMPARE(opened.size(), 1);
    }

    void theStoreIsReadAgainOnlyAfterItChanged()
    {
        Search s;
        s.type(QStringLiteral("周报"));
        // Typing made the first read. Return and the button search again, and the count must stay
        // at 1 because nothing was stored in between.
        QCOMPARE(s.storeReads(), 1);
        RoundButton& searchButton = child<RoundButton>(*s.page, u"searchButton"_s);
        QTest::keyClick(&s.page->field(), Qt::Key_Return);
        QTest::mouseClick(&searchButton, Qt::LeftButton);
        QCOMPARE(s.storeReads(), 1);
        // Kept only to compare addresses later; the card may be deleted by then and must not be
        // used.
        SearchCard* shown = s.cards().first();
        QVERIFY(s.fixture.context->store().set(
            StorageKeys::TODO, QStringLiteral("[{\"id\":14,\"activityTitle\":\"周报 v2\"}]")));
        QTest::mouseClick(&searchButton, Qt::LeftButton);
        QTRY_VERIFY(!s.page->property("filling").toBool());
        QCOMPARE(s.storeReads(), 2);
        QCOMPARE(s.titles(), QStringList{u"周报 v2"_s});
        QVERIFY(!s.cards().contains(shown));
    }

    void escapeClearsTheField()
    {
        Search s;
        s.page->field().setFocus();
        s.type(QStringLiteral("POMO"));
        QTest::keyClick(&s.page->field(), Qt::Key_Escape);
        QCOMPARE(s.page->field().text(), QString());
        // Checked without a wait, so the cards have to be gone when the key press returns.
        QVERIFY(s.cards().isEmpty());
    }

    void manyHitsComeAPageAtATime()
    {
        Search s;
        QString todos = QStringLiteral("[");
        // Gives "Task 100" to "Task 144". The first arg() fills %1 with the comma, left out before
        // the first object; the second fills both places of %2.
        for (int i = 0; i < 45; ++i) {
            todos += QStringLiteral("%1{\"id\":%2,\"activityTitle\":\"Task %2\"}")
                         .arg(i ? QStringLiteral(",") : QString())
                         .arg(100 + i);
        }
        QVERIFY(s.fixture.context->store().set(StorageKeys::TODO, todos + u']'));
        s.type(QStringLiteral("task"));
        QCOMPARE(s.hitCount(), 45);
        QCOMPARE(s.cards().size(), SearchView::pageSize);
        // The pointer found here is used again after each click, so the page must keep this one
        // button and hide it at the end rather than make a new one.
        const QList<RoundButton*> buttons = s.page->findChildren<RoundButton*>();
        RoundButton* showMore = nullptr;
        for (RoundButton* button : buttons) {
            if (button->text().startsWith(QStringLiteral("显示更多结果"))) {
                showMore = button;
            }
        }
        QVERIFY(showMore && showMore->isVisible());
        QCOMPARE(showMore->text(), QStringLiteral("显示更多结果（还有 25 条）"));
        QTest::mouseClick(showMore, Qt::LeftButton);
        // The clicks lead from 20 cards to 40 and then to 45; the last page holds the remaining 5.
        QTRY_COMPARE(s.cards().size(), 2 * SearchView::pageSize);
        QTest::mouseClick(showMore, Qt::LeftButton);
        QTRY_COMPARE(s.cards().size(), 45);
        QVERIFY(!showMore->isVisible());
    }

    void ctrlFOpensTheSearchReadyToType()
    {
        ContextFixture fixture;
        MainWindow window(*fixture.context, [](QWidget& widget) {
            return std::make_unique<FakeWindowOperations>(widget);
        });
        window.show();
        window.activateWindow();
        // A field has the focus only in an active window, so this wait comes before the key and
        // the check.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        auto* page = qobject_cast<SearchView*>(shownPage(window.mainLayout()));
        QVERIFY(page);
        QTRY_VERIFY(page->field().hasFocus());
    }

    // A store in a file is read on the index's own thread through a connection
    // of its own; when that read fails (here the file went away beneath the
    // open store), the lists are read through the store all the same.
    void aStoreInAFileIsReadAside_data()
    {
        QTest::addColumn<bool>("moveAway");
        QTest::newRow("read aside") << false;
        QTest::newRow("the aside read fails") << true;
    }
    void aStoreInAFileIsReadAside()
    {
        QFETCH(bool, moveAway);
        // Declared first and so destroyed last: the page goes, then the store, then the folder
        // with the file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        ManualClock clock;
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(store->set(StorageKeys::TODO, todoList.arg(deadline)));
        QVERIFY(store->set(StorageKeys::TASK, taskList));
        if (moveAway) {
            // On Unix systems a rename leaves the open store's file handle working, while a new
            // connection to the old path no longer finds the file.
            QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("moved.sqlite3"))));
        }
        SearchView page(*store);
        page.resize(900, 700);
        page.show();
        page.field().setText(QStringLiteral("周报"));
        QTRY_COMPARE(page.findChildren<SearchCard*>().size(), 1);
        // The same in both rows: falling back to the store must not count as a second read.
        QCOMPARE(page.property("storeReads").toInt(), 1);
    }

    // A route with words opens the page searching for them (scripts, screenshots).
    void aRouteCarriesTheWords()
    {
        ContextFixture fixture;
        QVERIFY(fixture.context->store().set(StorageKeys::TODO, todoList.arg(deadline)));
        QVERIFY(fixture.context->store().set(StorageKeys::TASK, taskList));
        MainWindow window(*fixture.context, [](QWidget& widget) {
            return std::make_unique<FakeWindowOperations>(widget);
        });
        QVERIFY(window.mainLayout().openPath(QStringLiteral("search?q=%E5%91%A8%E6%8A%A5")));
        auto* page = qobject_cast<SearchView*>(shownPage(window.mainLayout()));
        QVERIFY(page);
        // The field holds the decoded words as soon as openPath() returns; the cards may come
        // later, hence the wait below.
        QCOMPARE(page->field().text(), QStringLiteral("周报"));
        QTRY_COMPARE(page->findChildren<SearchCard*>().size(), 1);
        QVERIFY(!window.mainLayout().openPath(QStringLiteral("nowhere?q=x")));
    }
};

HOURBLOOM_TEST_MAIN(TestSearchView, QApplication)
#include "TestSearchView.moc"
