/*
 * Drives the update flow from the first look at a release to the restart, with a fake host in
 * place of the network and the installer. Each test builds a Flow, sets the answers the host will
 * give and only then calls start() or check(), because the flow asks the host from there on.
 * Signal handlers collect the notices, the dialogs and the ids of closed dialogs, and the tests
 * wait on those lists with the QTRY macros while the event loop runs. Dialogs are answered by id,
 * and the host's counters show how often the release was read, the service asked, an install begun
 * or a restart requested.
 */
#include "ContextFixture.h"
#include "FakeUpdateHost.h"
#include "TestMain.h"
#include "core/shell/UpdateFlow.h"
#include "core/store/SettingsStore.h"

using namespace hourbloom;

namespace {

// The flow over a fake service, with what it shows recorded.
struct Flow
{
    // Members are destroyed in reverse order, so the flow goes before the host and the settings it
    // was built on. Keep both declared above it.
    ContextFixture fixture;
    FakeUpdateHost host;
    std::unique_ptr<UpdateFlow> flow;
    QList<UpdateNotice> notices;
    QList<UpdateDialog> dialogs;
    QList<int> closed;

    // The handlers below capture this, so a Flow has to stay where it was built.
    explicit Flow(bool checkOn = true)
    {
        // Many tests provoke failures on purpose; this keeps the update category's debug, info and
        // warning lines out of the test output. The rule holds for the whole process.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.update=false"));
        // The setting is in place before the flow exists, so the flow cannot take this call for a
        // later change and start a check of its own.
        settings().set(&Settings::setCheckForUpdate, checkOn);
        flow = std::make_unique<UpdateFlow>(host, settings());
        // Short delays let timed steps, such as an unanswered dialog closing, finish well within
        // the five seconds the QTRY macros wait by default.
        flow->setDelays(200, 10, 10);
        QObject::connect(flow.get(), &UpdateFlow::notice,
                         [this](const UpdateNotice& n) { notices.append(n); });
        QObject::connect(flow.get(), &UpdateFlow::dialogRequested,
                         [this](const UpdateDialog& d) { dialogs.append(d); });
        QObject::connect(flow.get(), &UpdateFlow::dialogClosed,
                         [this](int id) { closed.append(id); });
    }
    SettingsStore& settings() { return fixture.context->settings(); }
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const UpdateNotice& n : notices) {
            // Title and content become one string, so comparing the whole list checks the texts,
            // their order and how many there were.
            texts.append(n.title + u'/' + n.content);
        }
        return texts;
    }
};

} // namespace

class TestUpdateFlow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the latest release's tag decides before the update service is asked.
    void theReleaseTagDecides_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("releaseFails");
        // How often the update service may be asked: 0 where the tag alone settles the matter.
        QTest::addColumn<int>("serviceChecks");
        // Either the full notice text as title/content, or the word "dialog" for the new version
        // dialog.
        QTest::addColumn<QString>("shown");
        QTest::newRow("same version") << "v0.3.2" << false << 0 << "版本检查/当前已是最新版本";
        QTest::newRow("a patch is not offered")
            << "v0.3.5" << false << 0 << "版本检查/微小调整，按需更新";
        QTest::newRow("a minor one asks the service") << "v0.4.0" << false << 1 << "dialog";
        // Only an equal or patch tag ends the flow early. An older one goes on to the service,
        // whose answer then counts.
        QTest::newRow("an older tag still asks") << "0.2.9" << false << 1 << "dialog";
        QTest::newRow("an unreadable release still asks") << "" << true << 1 << "dialog";
    }
    void theReleaseTagDecides()
    {
        QFETCH(QString, tag);
        QFETCH(bool, releaseFails);
        QFETCH(int, serviceChecks);
        QFETCH(QString, shown);
        Flow f;
        // An empty tag column becomes no tag at all, together with an error text, as for a release
        // that could not be read.
        f.host.release = {tag.isEmpty() ? std::nullopt : std::optional<QString>(tag),
                          releaseFails ? QStringLiteral("HTTP 403: Forbidden") : QString()};
        // The service offers 0.4.0 in every row, so if a tag failed to stop the flow early, a
        // dialog would show up instead of the notice.
        f.host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"));
        f.flow->start();
        QTRY_COMPARE(f.host.releaseReads, 1);
        // The outcome ends the flow: a notice at once, or a dialog after the check.
        if (shown == u"dialog") {
            QTRY_COMPARE(f.dialogs.size(), 1);
        } else {
            QTRY_VERIFY(!f.notices.isEmpty());
        }
        // Counted only after the outcome has been seen; before that, a check could still be on its
        // way.
        QCOMPARE(f.host.checks, serviceChecks);
        if (shown == u"dialog") {
            QCOMPARE(f.dialogs.first().title, QStringLiteral("发现新版本"));
            QVERIFY(f.notices.isEmpty());
        } else {
            QCOMPARE(f.noticeTexts(), QStringList{shown});
            QVERIFY(f.dialogs.isEmpty());
        }
    }

    void theNewVersionDialog()
    {
        Flow f;
        f.host.release = {QStringLiteral("v0.4.0"), {}};
        // Notes from the network are text, never markup.
        f.host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"),
                                                     QStringLiteral("<b>Faster</b> & calmer"));
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 1);
        // This refers into f.dialogs and holds only until another dialog is appended.
        const UpdateDialog& d = f.dialogs.first();
        QCOMPARE(d.type, UpdateNotice::Type::Warning);
        // The flow's own line breaks stay markup, while the notes are escaped: <b> turns into
        // &lt;b&gt; and & into &amp;.
        QCOMPARE(d.content, QStringLiteral("新版本 v0.4.0<br>&lt;b&gt;Faster&lt;/b&gt; &amp; "
                                           "calmer<br>是否立即更新？"));
        QCOMPARE(d.positive, QStringLiteral("立即更新"));
        QCOMPARE(d.negative, QStringLiteral("稍后提醒"));

        // Without notes the dialog says what a release usually holds.
        Flow g;
        g.host.release = {QStringLiteral("v0.4.0"), {}};
        g.host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"));
        g.flow->check();
        QTRY_COMPARE(g.dialogs.size(), 1);
        QVERIFY(g.dialogs.first().content.contains(QStringLiteral("包含功能更新和错误修复")));
    }

    void anUnansweredDialogClosesItselfAsDeclined()
    {
        Flow f;
        f.host.release = {QStringLiteral("v0.4.0"), {}};
        f.host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"));
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 1);
        // No answer is given here, so the close has to come from the flow's own timer. The id ties
        // it to the dialog that was shown.
        QTRY_COMPARE(f.closed, QList<int>{f.dialogs.first().id});
        QCOMPARE(f.noticeTexts(), QStringList{QStringLiteral("更新提醒/您可以稍后手动检查更新")});
        // Closing by itself counts as "later": there is a reminder notice but no install.
        QCOMPARE(f.host.installs, 0);
        // A late answer to the closed dialog does nothing.
        f.flow->answer(f.dialogs.first().id, UpdateFlow::Answer::Positive);
        QCOMPARE(f.host.installs, 0);
    }

    void nothingIsCheckedWhileTheSettingIsOff()
    {
        Flow f(false);
        f.host.release = {QStringLiteral("v0.3.2"), {}};
        // The release is read as the flow starts or the setting changes, or never.
        f.flow->start();
        QCOMPARE(f.host.releaseReads, 0);
        f.settings().set(&Settings::setCheckForUpdate, true);
        // Turning the setting on is enough to trigger the read, without a second start().
        QTRY_COMPARE(f.host.releaseReads, 1);
        // Another change that leaves it on does not check again.
        f.settings().set(&Settings::setLanguage, QStringLiteral("en"));
        QCOMPARE(f.host.releaseReads, 1);

        // Here the setting is on but the host says updates are not available, so start() must not
        // read the release either.
        Flow outside;
        outside.host.isAvailable = false;
        outside.flow->start();
        QCOMPARE(outside.host.releaseReads, 0);
    }

    // The check's failures, by their text.
    void checkFailures_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("title");
        // A part of the dialog's content, not all of it.
        QTest::addColumn<QString>("mentions");
        // The platform's name is taken from the error text and has to turn up in the message to
        // the user.
        QTest::newRow("platform") << "the platform `linux-riscv64` was not found on the response "
                                     "`platforms` object"
                                  << "平台更新不可用"
                                  << "没有找到适用于 linux-riscv64 的更新包";
        QTest::newRow("network") << "error sending request for url (https://u): refused"
                                 << "网络连接问题"
                                 << "无法连接到更新服务器";
        // A dash as the title marks the failure that is shown as a brief notice and not as a
        // dialog.
        QTest::newRow("other") << "HTTP 500: Internal Server Error"
                               << "-"
                               << "-";
    }
    void checkFailures()
    {
        QFETCH(QString, error);
        QFETCH(QString, title);
        QFETCH(QString, mentions);
        Flow f;
        f.host.check.error = error;
        f.flow->check();
        if (title == u"-") {
            QTRY_COMPARE(f.notices.size(), 1);
            QCOMPARE(f.noticeTexts().first(), QStringLiteral("检查更新失败/更新服务暂时不可用"));
            QCOMPARE(f.notices.first().durationMs, 5000);
            // The notice is timed at 5000 ms but stays while the pointer rests on it.
            QVERIFY(f.notices.first().keepWhileHovered);
            return;
        }
        QTRY_COMPARE(f.dialogs.size(), 1);
        QCOMPARE(f.dialogs.first().title, title);
        QVERIFY2(f.dialogs.first().content.contains(mentions),
                 qPrintable(f.dialogs.first().content));
    }

    void retryingAfterANetworkFailureChecksAgain()
    {
        Flow f;
        f.host.check.error = QStringLiteral("error sending request for url (https://u): timeout");
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 1);
        // Every check reads the release once, so this counter tells how many whole checks have
        // run.
        QCOMPARE(f.host.releaseReads, 1);
        // In the network dialog the positive answer means "try again", not "install".
        f.flow->answer(f.dialogs.first().id, UpdateFlow::Answer::Positive);
        QCOMPARE(f.noticeTexts(),
                 QStringList{QStringLiteral("重新检查更新/正在重新连接 GitHub 服务器...")});
        QTRY_COMPARE(f.host.releaseReads, 2);
        // The close icon only closes.
        QTRY_COMPARE(f.dialogs.size(), 2);
        // The second dialog is the open one; the first was used up by the retry.
        f.flow->answer(f.dialogs.last().id, UpdateFlow::Answer::Close);
        // The one notice is still the retry's. Close adds nothing, whereas a dialog that runs out
        // leaves a reminder.
        QCOMPARE(f.notices.size(), 1);
    }

    void aNewDialogClosesTheOpenOne()
    {
        Flow f;
        f.host.check.error = QStringLiteral("error sending request");
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 1);
        // The first dialog is still unanswered when the second check starts.
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 2);
        // The first dialog must be closed by the time the second is seen, and the second must
        // still be open.
        QCOMPARE(f.closed, QList<int>{f.dialogs.first().id});
    }

    // From "立即更新" to the end of the install.
    void installing_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("error");
        // The title of a dialog that follows the install; empty means none may follow.
        QTest::addColumn<QString>("dialog");
        // The last notice expected; empty means it is not checked.
        QTest::addColumn<QString>("notice");
        QTest::newRow("installed") << int(InstallOutcome::Kind::Installed) << ""
                                   << "重启应用"
                                   << "更新完成/更新已安装，应用将自动重启";
        QTest::newRow("package manager")
            << int(InstallOutcome::Kind::NotInstallable) << "not an AppImage"
            << "请通过软件包管理器更新"
            << "";
        // Same kind as the next row. The error text alone decides between a dialog offering a
        // retry and a plain notice.
        QTest::newRow("network") << int(InstallOutcome::Kind::Failed)
                                 << "error sending request for url (https://p): connection reset"
                                 << "下载中断"
                                 << "";
        QTest::newRow("refused package")
            << int(InstallOutcome::Kind::Failed)
            << "refused the package: the package does not match its signature; nothing was "
               "installed"
            << ""
            << "下载失败/下载更新失败";
    }
    void installing()
    {
        QFETCH(int, outcome);
        QFETCH(QString, error);
        QFETCH(QString, dialog);
        QFETCH(QString, notice);
        Flow f;
        f.host.release = {QStringLiteral("v0.4.0"), {}};
        f.host.check.update = FakeUpdateHost::update(QStringLiteral("0.4.0"));
        f.host.install = {InstallOutcome::Kind(outcome), error};
        QList<QString> steps;
        QObject::connect(f.flow.get(), &UpdateFlow::progressChanged, [&] {
            // Records the progress text at every change, with a dash once progress is hidden, so
            // the list shows the course of the install.
            steps.append(f.flow->showProgress() ? f.flow->progressText() : QStringLiteral("-"));
        });
        f.flow->check();
        QTRY_COMPARE(f.dialogs.size(), 1);
        f.flow->answer(f.dialogs.first().id, UpdateFlow::Answer::Positive);
        QCOMPARE(f.noticeTexts().first(),
                 QStringLiteral("开始更新/正在下载更新包，请不要关闭应用"));
        QTRY_VERIFY(!f.flow->showProgress());
        QCOMPARE(f.host.installs, 1);
        QCOMPARE(steps.first(), QStringLiteral("正在下载更新包..."));
        // Progress must end hidden for every outcome, failures included, or the user would be left
        // with a download that seems to go on.
        QCOMPARE(steps.last(), QStringLiteral("-"));
        if (outcome == int(InstallOutcome::Kind::Installed)) {
            // The middle step exists only when the install succeeds; the other outcomes are not
            // held to a second text.
            QCOMPARE(steps[1], QStringLiteral("下载完成，正在安装..."));
        }
        // One dialog is the new version offer itself; a second is the follow-up the row names.
        QTRY_COMPARE(f.dialogs.size(), dialog.isEmpty() ? 1 : 2);
        if (!dialog.isEmpty()) {
            QCOMPARE(f.dialogs.last().title, dialog);
        }
        if (!notice.isEmpty()) {
            QTRY_COMPARE(f.noticeTexts().last(), notice);
        }
        // The restart waits for the user's answer and happens once.
        if (dialog == u"重启应用") {
            f.flow->answer(f.dialogs.last().id, UpdateFlow::Answer::Positive);
            QCOMPARE(f.host.restarts, 1);
        }
        if (dialog == u"下载中断") {
            f.flow->answer(f.dialogs.last().id, UpdateFlow::Answer::Positive);
            QTRY_COMPARE(f.host.releaseReads, 2); // the whole check again
        }
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestUpdateFlow)
#include "TestUpdateFlow.moc"
