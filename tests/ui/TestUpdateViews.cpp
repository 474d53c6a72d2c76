/*
 * Tests the help page and the update flow against a fake host that supplies the answers and counts
 * reads, installs and restarts. The page tests build a Help with the setting and the answer
 * already in place, then read its version tags, switch, guide and links. The other tests put
 * notices, dialogs and the progress card into a plain window and look them up there as they appear
 * and go. Results that arrive through the event loop are polled with the QTRY macros, while plain
 * comparisons check what must hold at that moment.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FakeUpdateHost.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/store/SettingsStore.h"
#include "ui/kit/KitSwitch.h"
#include "ui/kit/PillTag.h"
#include "ui/kit/RoundButton.h"
#include "ui/kit/Toast.h"
#include "ui/kit/ToastStack.h"
#include "ui/shell/HelpLinkButton.h"
#include "ui/shell/HelpView.h"
#include "ui/shell/UpdateDialogBox.h"
#include "ui/shell/UpdateManager.h"
#include "ui/shell/UpdateProgressCard.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// The middle address is empty on purpose: theLinks() expects the releases button to be hidden for
// it.
const HelpView::Links someLinks{QUrl(QStringLiteral("https://docs.example.org/")), QUrl(),
                                QUrl(QStringLiteral("https://code.example.org/r"))};

struct Help
{
    // The page is declared last and so destroyed first, while the host and the settings it refers
    // to still exist.
    ContextFixture fixture;
    FakeUpdateHost host;
    std::unique_ptr<HelpView> page;

    explicit Help(bool checkOn, const ReleaseAnswer& release = {})
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        // The setting and the answer must be in place before the page is built and shown, because
        // showing it is what starts the fetch.
        settings().set(&Settings::setCheckForUpdate, checkOn);
        host.release = release;
        page = std::make_unique<HelpView>(host, settings(), someLinks);
        page->resize(900, 700);
        page->show();
    }
    SettingsStore& settings() { return fixture.context->settings(); }
    PillTag& localTag() const { return child<PillTag>(*page, QStringLiteral("localVersion")); }
    PillTag& latestTag() const { return child<PillTag>(*page, QStringLiteral("latestVersion")); }
    KitSwitch& checkSwitch() const
    {
        return child<KitSwitch>(*page, QStringLiteral("updateCheck"));
    }
    HelpLinkButton& link(const char* name) const
    {
        return child<HelpLinkButton>(*page, QString::fromLatin1(name));
    }
};

// The notices the window shows, top to bottom as they are read.
QList<Toast*> shownToasts(const QWidget& window)
{
    // Only direct children of the window are searched, so a notice nested deeper would not be
    // found.
    QList<Toast*> shown;
    for (Toast* toast : window.findChildren<Toast*>(Qt::FindDirectChildrenOnly)) {
        if (toast->isVisible()) {
            shown.append(toast);
        }
    }
    // findChildren() gives the order of the children, not their place on screen, so they are
    // sorted by their top edge.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Toast* a, const Toast* b) { return a->y() < b->y(); });
    return shown;
}

// The update dialog the window shows now, if any.
UpdateDialogBox* shownDialog(const QWidget& window)
{
    // Unlike the notices, dialogs are searched at any depth. Hidden ones are skipped, so a dialog
    // that was answered but not yet deleted does not count.
    for (UpdateDialogBox* box : window.findChildren<UpdateDialogBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

} // namespace

class TestUpdateViews final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void withTheCheckOffNothingIsAsked()
    {
        // The page asks as it is shown, or not at all.
        Help h(false);
        QCOMPARE(h.host.releaseReads, 0);
        QCOMPARE(h.localTag().text(), QStringLiteral("本地版本：v0.3.2"));
        // With nothing fetched the tag shows the failure text without a reason in brackets.
        QCOMPARE(h.latestTag().text(), QStringLiteral("🚫获取失败"));
        QCOMPARE(h.latestTag().kind(), PillTag::Kind::Warning);
        QVERIFY(!h.checkSwitch().isChecked());
        QCOMPARE(h.checkSwitch().toolTip(), QStringLiteral("启动更新"));
    }

    void theLatestRelease_data()
    {
        QTest::addColumn<QString>("tag"); // "" for none
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a tag") << "v0.4.0"
                               << ""
                               << "🌐最新版本：v0.4.0";
        QTest::newRow("no tag, no name") << ""
                                         << ""
                                         << "🌐最新版本：(未知)";
        QTest::newRow("HTTP failure") << ""
                                      << "HTTP 404: Not Found"
                                      << "🚫获取失败(HTTP 404: Not Found)";
    }
    void theLatestRelease()
    {
        QFETCH(QString, tag);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        // Test columns hold plain strings, so an empty tag is turned into nullopt here to mean
        // that the release has none.
        Help h(true, {tag.isEmpty() ? std::nullopt : std::optional<QString>(tag), error});
        QTRY_COMPARE(h.latestTag().text(), shown);
        // A missing tag alone is no failure: the second row shows the unknown text in the default
        // kind, and only an error gives a warning.
        QCOMPARE(h.latestTag().kind(),
                 error.isEmpty() ? PillTag::Kind::Default : PillTag::Kind::Warning);
        // On a narrow page the failure gives way, whole in its tooltip; the
        // version installed stays whole.
        h.page->resize(420, h.page->height());
        QTRY_COMPARE(h.page->width(), 420);
        // Lets pending layout work finish before the widths are measured.
        QCoreApplication::processEvents();
        const PillTag& local = child<PillTag>(*h.page, QStringLiteral("localVersion"));
        QVERIFY(local.width() >= local.sizeHint().width());
        // Whether the tag is squeezed depends on the font and the text, so the tooltip is required
        // only when it is narrower than its size hint.
        if (h.latestTag().width() < h.latestTag().sizeHint().width()) {
            QCOMPARE(h.latestTag().toolTip(), shown);
        }
        // Resizing the page must not fetch again.
        QCOMPARE(h.host.releaseReads, 1);
    }

    void theSwitchIsTheSetting()
    {
        // The answer is ready although the check is off, so the fetch can only come from the
        // switch.
        Help h(false, {QStringLiteral("v0.4.0"), {}});
        QTest::mouseClick(&h.checkSwitch(), Qt::LeftButton);
        QVERIFY(h.settings().settings().checkForUpdate());
        QTRY_COMPARE(h.latestTag().text(), QStringLiteral("🌐最新版本：v0.4.0"));
        QCOMPARE(h.checkSwitch().toolTip(), QStringLiteral("关闭更新"));
        // Off again: nothing is fetched and the last result stays.
        h.checkSwitch().setFocus();
        // The mouse turned the switch on and the keyboard turns it off, so both ways are covered.
        QTest::keyClick(&h.checkSwitch(), Qt::Key_Space);
        QVERIFY(!h.settings().settings().checkForUpdate());
        // The one read is from switching on.
        QCOMPARE(h.host.releaseReads, 1);
        QCOMPARE(h.latestTag().text(), QStringLiteral("🌐最新版本：v0.4.0"));
    }

    void theShortcutsAreListed()
    {
        Help h(false);
        // The label's raw rich text is compared, so the first check also proves that the key and
        // its description sit in neighbouring cells.
        const QString list = child<QLabel>(*h.page, QStringLiteral("shortcutList")).text();
        QVERIFY(list.contains(QStringLiteral("<b>Ctrl+B</b></td><td>开始休息")));
        QVERIFY(list.contains(QStringLiteral("Ctrl+Shift+N")));
        QVERIFY(list.contains(QStringLiteral("Alt+Left")));
    }

    // The built-in guide is on the page, rendered, in the interface's language.
    void theGuideIsBuiltIn_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("line");
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                 << QStringLiteral("Hourbloom 使用指南")
                                 << QStringLiteral("打开设置");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << QStringLiteral("Hourbloom user guide")
                                 << QStringLiteral("opens the settings");
    }
    void theGuideIsBuiltIn()
    {
        QFETCH(QLocale, locale);
        const QLocale before;
        QLocale::setDefault(locale);
        // A failing QCOMPARE or QVERIFY returns from the function at once. The guard restores the
        // default locale even then, so later tests are not run in the wrong language.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        Help h(false);
        const QLabel& guide = child<QLabel>(*h.page, QStringLiteral("guide"));
        QVERIFY(guide.isVisible());
        QCOMPARE(guide.textFormat(), Qt::RichText);
        // The label holds HTML. Loading it into a document gives blocks, heading levels and plain
        // text to compare.
        QTextDocument shown;
        shown.setHtml(guide.text());
        QFETCH(QString, heading);
        QCOMPARE(shown.firstBlock().text(), heading);
        QCOMPARE(shown.firstBlock().blockFormat().headingLevel(), 1);
        QFETCH(QString, line);
        QVERIFY(shown.toPlainText().contains(line));
        // Markdown is rendered, not shown as typed.
        QVERIFY(!shown.toPlainText().contains(u"## "));
        // The words wrap inside the card rather than widening it.
        QVERIFY(guide.wordWrap());
        QVERIFY(guide.width() <= h.page->width());
    }

    void theLinks()
    {
        Help h(false);
        QSignalSpy opened(h.page.get(), &HelpView::linkRequested);
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents.
        QVERIFY(h.link("releasesLink").isHidden()); // no address in this build
        QVERIFY(!h.link("docsLink").isHidden());
        QTest::mouseClick(&h.link("docsLink"), Qt::LeftButton);
        h.link("sourceLink").setFocus();
        QTest::keyClick(&h.link("sourceLink"), Qt::Key_Space);
        QCOMPARE(opened.size(), 2);
        // The signals come in the order of use: the mouse click on the docs link, then the space
        // key on the source link.
        QCOMPARE(opened[0].first().toUrl(), someLinks.docs);
        QCOMPARE(opened[1].first().toUrl(), someLinks.source);
    }

    void aNoticeWaitsWhileThePointerRestsOnIt()
    {
        QWidget window;
        window.resize(800, 500);
        window.show();
        ToastStack toasts(window);
        Toast* kept = toasts.show(NoticeKind::Error, QStringLiteral("下载失败"),
                                  QStringLiteral("下载更新失败"), 60, true);
        Toast* passing = toasts.show(NoticeKind::Info, QStringLiteral("更新提醒"),
                                     QStringLiteral("您可以稍后手动检查更新"), 60);
        QCOMPARE(shownToasts(window).size(), 2);
        QCOMPARE(shownToasts(window).first(), passing); // the newest on top
        QVERIFY(kept->y() > passing->y());
        QVERIFY(kept->x() + Toast::width <= window.width());
        // The event is sent straight to the notice, so the test does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(kept, &enter);
        QTRY_COMPARE(shownToasts(window), QList<Toast*>{kept});
        // The other notice has gone by now. The extra wait shows that this one is held, not merely
        // a little later to leave.
        QTest::qWait(150);
        QCOMPARE(shownToasts(window).size(), 1);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(kept, &leave);
        QTRY_VERIFY(shownToasts(window).isEmpty());
    }

    // The whole flow in a window: dialog, progress card, notices.
    void updatingInTheWindow()
    {
        ContextFixture fixture;
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        FakeUpdateHost host;
        host.release.tag = QStringLiteral("v0.4.0");
        host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"), QStringLiteral("Calm"));
        QWidget window;
        window.resize(900, 600);
        window.show();
        ToastStack toasts(window);
        // Declared after everything it refers to, so it is destroyed first.
        UpdateManager manager(host, fixture.context->settings(), toasts, window);
        manager.flow().setDelays(10'000, 50, 10);
        manager.flow().start();
        QTRY_VERIFY(shownDialog(window));
        // A QPointer becomes null if the dialog is deleted after its answer, so comparing with it
        // later stays valid.
        const QPointer<UpdateDialogBox> box = shownDialog(window);
        QCOMPARE(box->windowTitle(), QStringLiteral("发现新版本"));
        RoundButton& positive = child<RoundButton>(*box, QStringLiteral("positiveButton"));
        QCOMPARE(positive.text(), QStringLiteral("立即更新"));
        auto* negative = box->findChild<RoundButton*>(QStringLiteral("negativeButton"));
        QVERIFY(negative);
        QCOMPARE(negative->text(), QStringLiteral("稍后提醒"));
        QTest::mouseClick(&positive, Qt::LeftButton);
        // Gives null while the card is missing or hidden, which lets QTRY_VERIFY poll it.
        const auto shownCard = [&window] {
            auto* card = window.findChild<UpdateProgressCard*>(QStringLiteral("updateProgress"));
            return card && card->isVisible() ? card : nullptr;
        };
        QTRY_VERIFY(shownCard());
        // This pointer is still read after the card goes away, so the card has to be hidden then,
        // not deleted.
        UpdateProgressCard* card = shownCard();
        QVERIFY(card->property("running").toBool());
        // Neither Escape nor its close button ends it.
        QTest::keyClick(card, Qt::Key_Escape);
        card->close();
        QVERIFY(card->isVisible());
        // The card leaves by itself once the installation is over, and its running property is
        // false by then.
        QTRY_VERIFY(!card->isVisible());
        QVERIFY(!card->property("running").toBool());
        QCOMPARE(host.installs, 1);
        // The first dialog may still be showing, so the wait is for a different one. If the first
        // has been deleted, box.data() is null and whichever dialog is visible passes.
        QTRY_VERIFY(shownDialog(window) && shownDialog(window) != box.data());
        QCOMPARE(shownDialog(window)->windowTitle(), QStringLiteral("重启应用"));
        QStringList titles;
        for (Toast* toast : shownToasts(window)) {
            titles.append(toast->accessibleName());
        }
        // Read from top to bottom with the newest first, so the finished notice comes before the
        // started one.
        QCOMPARE(titles, (QStringList{QStringLiteral("更新完成"), QStringLiteral("开始更新")}));
        // Escape closes the dialog and answers nothing.
        QTest::keyClick(shownDialog(window), Qt::Key_Escape);
        QTRY_VERIFY(!shownDialog(window));
        // Starting over is left to the user: closing the dialog without an answer must not restart
        // the program.
        QCOMPARE(host.restarts, 0);
    }
};

HOURBLOOM_TEST_MAIN(TestUpdateViews, QApplication)
#include "TestUpdateViews.moc"
