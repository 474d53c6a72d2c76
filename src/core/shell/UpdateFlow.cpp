/*
 * Leads an application update from the check to the restart, asking the user at each decision. A
 * check reads the latest release tag, may end there when the versions are close enough, and
 * otherwise asks the host for an update; a found one is offered in a dialog, downloaded, installed
 * and followed by an offer to restart. The host does the work and answers through callbacks, while
 * notices, dialogs and progress leave as signals. One dialog is open at a time, and its answer
 * comes back through answer() with the dialog's id.
 */
#include "core/shell/UpdateFlow.h"

#include "core/store/SettingsStore.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcUpdate, "hourbloom.update")

namespace {

using Type = UpdateNotice::Type;

// Rich text from plain parts: nothing from the network is taken as markup.
QString escaped(const QString& text)
{
    // Escaping comes first; the other way round, the inserted breaks would be escaped and shown as
    // text. "a<b" and "c" on two lines become "a&lt;b<br>c".
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

// Takes finished markup and does not escape it, unlike bold() and list(), so plain text must go
// through escaped() before it gets here.
QString block(const QString& html)
{
    return QStringLiteral("<p style=\"margin:8px 0 0 0\">%1</p>").arg(html);
}

QString bold(const QString& text)
{
    return QStringLiteral("<b>%1</b>").arg(escaped(text));
}

QString list(const QStringList& items)
{
    QString html = QStringLiteral("<ul style=\"margin:8px 0 0 16px; -qt-list-indent:0\">");
    for (const QString& item : items) {
        html += QStringLiteral("<li>%1</li>").arg(escaped(item));
    }
    return html + QStringLiteral("</ul>");
}

} // namespace

// The setting's present value is remembered from the outset, so the first settings signal is not
// mistaken for the user switching the check on.
UpdateFlow::UpdateFlow(UpdateHost& host, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_host(host), m_settings(settings),
      m_checkWasOn(settings.settings().checkForUpdate()), m_progressText(tr("准备下载..."))
{
    m_dialogTimeout.setSingleShot(true);
    m_dialogTimeout.setInterval(dialogTimeoutMs);
    connect(&m_dialogTimeout, &QTimer::timeout, this, [this] {
        qCInfo(lcUpdate) << "The dialog was not answered in time; it closes as if declined";
        // The timer is stopped whenever a dialog closes, so the id held here belongs to the dialog
        // that ran out of time.
        answer(m_dialog.id, Answer::Negative);
    });
    connect(&m_settings, &SettingsStore::generalChanged, this, &UpdateFlow::onSettingsChanged);
}

void UpdateFlow::setDelays(int dialogTimeout, int installedPause, int retryDelay)
{
    m_dialogTimeout.setInterval(dialogTimeout);
    m_installedPauseMs = installedPause;
    m_retryDelayMs = retryDelay;
}

void UpdateFlow::start()
{
    if (!m_host.available()) {
        qCInfo(lcUpdate) << "No update service in this build; the update check is skipped";
        return;
    }
    if (m_settings.settings().checkForUpdate()) {
        qCInfo(lcUpdate) << "Initializing update checking";
        check();
    }
}

void UpdateFlow::onSettingsChanged()
{
    const bool on = m_settings.settings().checkForUpdate();
    // Only the step from off to on starts a check; a signal that finds the setting on as before,
    // or switched off, does not.
    const bool switchedOn = on && !m_checkWasOn;
    m_checkWasOn = on;
    if (switchedOn && m_host.available()) {
        qCInfo(lcUpdate) << "用户启用自动更新，进行更新检查" << on;
        check();
    }
}

void UpdateFlow::check()
{
    const QString local = m_host.appVersion();
    qCInfo(lcUpdate) << "Local App Version:" << local;
    // The local version is captured, so the comparison uses the one logged here, whenever the
    // answer comes.
    m_host.fetchLatestRelease(
        this, [this, local](const ReleaseAnswer& release) { afterReleaseRead(local, release); });
}

void UpdateFlow::afterReleaseRead(const QString& local, const ReleaseAnswer& release)
{
    std::optional<QString> tag = release.tag;
    if (!release.ok()) {
        qCWarning(lcUpdate).noquote() << "拉取远端版本信息失败:" << release.error;
        // A failed read does not end the check: without a tag the comparison is skipped and the
        // host is asked directly.
        tag.reset();
    }
    qCInfo(lcUpdate).noquote() << "远端最新版本:" << tag.value_or(QStringLiteral("null"));
    // Equal versions and a patch-sized gap both end the check with a notice. Every other gap goes
    // on to the host, which decides whether there is an update.
    if (tag) {
        const updates::VersionGap gap = updates::compareVersions(local, *tag);
        if (gap == updates::VersionGap::Equal) {
            notify(Type::Success, tr("版本检查"), tr("当前已是最新版本"), 2000);
            return;
        }
        if (gap == updates::VersionGap::Patch) {
            notify(Type::Success, tr("版本检查"), tr("微小调整，按需更新"), 2000);
            return;
        }
    }
    m_host.checkForUpdate(this, [this](const UpdateCheckAnswer& answer) { onCheckAnswer(answer); });
}

void UpdateFlow::onCheckAnswer(const UpdateCheckAnswer& answer)
{
    if (!answer.error.isEmpty()) {
        qCCritical(lcUpdate).noquote() << "Update check failed:" << answer.error;
        checkFailed(answer.error);
        return;
    }
    if (!answer.update) {
        qCInfo(lcUpdate) << "当前已是最新版本";
        notify(Type::Success, tr("版本检查"), tr("当前已是最新版本"), 2000);
        return;
    }
    // A copy, because the dialog's callback needs the update when the user answers, by which time
    // the host's answer may be gone.
    const FoundUpdate update = *answer.update;
    qCInfo(lcUpdate).noquote() << "update内容" << update.version << update.body;
    const QString body = update.body.isEmpty() ? tr("包含功能更新和错误修复") : update.body;
    UpdateDialog dialog;
    dialog.type = Type::Warning;
    dialog.title = tr("发现新版本");
    dialog.content = escaped(tr("新版本 v") + update.version) + QStringLiteral("<br>") +
                     escaped(body) + QStringLiteral("<br>") + escaped(tr("是否立即更新？"));
    dialog.positive = tr("立即更新");
    dialog.negative = tr("稍后提醒");
    // Running out of time counts as the negative button, so an unanswered offer also ends in the
    // reminder notice and downloads nothing.
    openDialog(
        dialog, true, [this, update] { downloadAndInstall(update); },
        [this] { notify(Type::Info, tr("更新提醒"), tr("您可以稍后手动检查更新"), 3000); });
}

void UpdateFlow::downloadAndInstall(const FoundUpdate& update)
{
    // Progress is shown before the host is called, so an outcome delivered at once still comes
    // after it and can take it down.
    setProgress(true, true, tr("正在下载更新包..."));
    notify(Type::Info, tr("开始更新"), tr("正在下载更新包，请不要关闭应用"), 3000);
    qCInfo(lcUpdate) << "Starting download and install...";
    m_host.downloadAndInstall(update, this, [this, update](const InstallOutcome& outcome) {
        onInstalled(update, outcome);
    });
}

void UpdateFlow::onInstalled(const FoundUpdate& update, const InstallOutcome& outcome)
{
    switch (outcome.kind) {
    case InstallOutcome::Kind::Installed:
        setProgress(true, true, tr("下载完成，正在安装..."));
        // The pause leaves the installing text visible for a while before the restart is offered.
        // With this object as the context, the step is dropped if the flow is destroyed meanwhile.
        QTimer::singleShot(m_installedPauseMs, this, [this] {
            // Hands the current text back, so only the two flags change.
            setProgress(false, false, m_progressText);
            notify(Type::Success, tr("更新完成"), tr("更新已安装，应用将自动重启"), 3000);
            qCInfo(lcUpdate) << "Update completed successfully";
            UpdateDialog dialog;
            dialog.type = Type::Success;
            dialog.title = tr("重启应用");
            dialog.content = escaped(tr("新版本已经装好，重启后生效。"));
            dialog.positive = tr("立即重启");
            dialog.negative = tr("稍后");
            // No time limit here: the dialog waits until it is answered or another one replaces
            // it. Declining needs no action, as the update is already installed.
            openDialog(
                dialog, false,
                [this] {
                    if (!m_host.restart()) {
                        notify(Type::Error, tr("重启失败"), tr("请手动重新打开应用"), 5000, true);
                    }
                },
                [] {});
        });
        return;
    case InstallOutcome::Kind::NotInstallable: {
        setProgress(false, false, m_progressText);
        qCInfo(lcUpdate).noquote() << "This copy is not updated in place:" << outcome.error;
        UpdateDialog dialog;
        dialog.type = Type::Info;
        dialog.title = tr("请通过软件包管理器更新");
        dialog.content = escaped(
            tr("这份应用由系统的软件包管理器安装，不能自行更新。请用软件包管理器更新到 v%1。")
                .arg(update.version));
        dialog.positive = tr("确定");
        // Purely informative: there is nothing to decide, so neither callback acts and no time
        // limit is set.
        openDialog(
            dialog, false, [] {}, [] {});
        return;
    }
    case InstallOutcome::Kind::Failed:
        // Leaves the switch for the failure handling below, which the other two outcomes skip by
        // returning.
        break;
    }
    qCCritical(lcUpdate).noquote() << "Download and install failed:" << outcome.error;
    setProgress(false, false, m_progressText);
    downloadFailed(outcome.error);
}

void UpdateFlow::checkFailed(const QString& text)
{
    qCWarning(lcUpdate).noquote() << "Update check failed (raw):" << text;
    qCWarning(lcUpdate).noquote() << "Original error message:" << text;
    UpdateDialog dialog;
    // A missing platform package and a network failure get a dialog with advice; anything else
    // falls through to a plain error notice at the end.
    switch (updates::classifyCheckFailure(text, m_host.releaseHost())) {
    case updates::CheckFailure::PlatformMissing: {
        const QString platform = updates::missingPlatform(text).value_or(tr("当前平台"));
        dialog.type = Type::Warning;
        dialog.title = tr("平台更新不可用");
        dialog.content =
            escaped(tr("没有找到适用于 %1 的更新包").arg(platform)) +
            block(bold(tr("说明: ")) + escaped(tr("当前版本更新中没有包含您的操作系统平台。"))) +
            block(bold(tr("可能原因: "))) +
            list({tr("当前更新仅针对其他平台发布"), tr("您的平台版本将在稍后更新"),
                  tr("更新配置问题导致无法识别当前平台")}) +
            block(escaped(
                tr("您可以稍后再试，或前往官方网站查看是否有适用于您平台的手动更新方式。")));
        dialog.positive = tr("确定");
        dialog.negative = tr("不再提醒");
        openDialog(
            dialog, true,
            [this] { notify(Type::Info, tr("更新检查"), tr("您可以稍后再次检查更新"), 3000); },
            [this] { notify(Type::Info, tr("已设置"), tr("自动检查更新终止"), 4000); });
        return;
    }
    case updates::CheckFailure::Network:
        dialog.type = Type::Error;
        dialog.title = tr("网络连接问题");
        dialog.content = escaped(tr("无法连接到更新服务器")) +
                         block(bold(tr("提示: ")) +
                               escaped(tr("GitHub 服务器在某些地区访问不稳定，这是正常现象。"))) +
                         block(bold(tr("建议: "))) +
                         list({tr("稍后重试"), tr("检查网络连接"), tr("使用代理/VPN")});
        dialog.positive = tr("重试");
        dialog.negative = tr("稍后再试");
        openDialog(
            dialog, true,
            [this] {
                qCInfo(lcUpdate) << "User chose to retry update check";
                notify(Type::Info, tr("重新检查更新"), tr("正在重新连接 GitHub 服务器..."), 2000);
                // A retry repeats the whole check from the version read onwards, after a delay
                // that setDelays() can change.
                QTimer::singleShot(m_retryDelayMs, this, &UpdateFlow::check);
            },
            [this] {
                notify(Type::Info, tr("已取消"),
                       tr("您可以稍后手动检查更新，或在网络状况较好时重试"), 4000);
            });
        return;
    case updates::CheckFailure::Other:
        break;
    }
    notify(Type::Error, tr("检查更新失败"), tr("更新服务暂时不可用"), 5000, true);
}

void UpdateFlow::downloadFailed(const QString& text)
{
    qCWarning(lcUpdate).noquote() << "Download failed (raw):" << text;
    qCWarning(lcUpdate).noquote() << "Download error message:" << text;
    QString message;
    switch (updates::classifyDownloadFailure(text)) {
    case updates::DownloadFailure::Incompatible:
        message = tr("更新组件版本不兼容，请手动更新应用");
        break;
    case updates::DownloadFailure::Network:
        message = tr("网络连接中断，下载失败");
        break;
    case updates::DownloadFailure::Other:
        // An unrecognised failure gets a notice only, with no offer to retry.
        notify(Type::Error, tr("下载失败"), tr("下载更新失败"), 5000, true);
        return;
    }
    UpdateDialog dialog;
    dialog.type = Type::Error;
    dialog.title = tr("下载中断");
    dialog.content =
        escaped(message) + QStringLiteral("<br><br>") +
        escaped(tr("下载大文件时网络中断是常见问题。建议：")) +
        list({tr("检查网络连接稳定性"), tr("重新尝试下载"), tr("或稍后在网络较好时重试")});
    dialog.positive = tr("重新下载");
    dialog.negative = tr("稍后重试");
    openDialog(
        dialog, true,
        [this] {
            qCInfo(lcUpdate) << "User chose to retry download";
            notify(Type::Info, tr("重新开始"), tr("正在重新检查更新并下载..."), 2000);
            // Goes back to the check rather than straight to the download, so an update found
            // again is offered in a new dialog first.
            QTimer::singleShot(m_retryDelayMs, this, &UpdateFlow::check);
        },
        [this] { notify(Type::Info, tr("已取消"), tr("建议在网络状况较好时重新尝试更新"), 4000); });
}

void UpdateFlow::openDialog(UpdateDialog dialog, bool timesOut, std::function<void()> positive,
                            std::function<void()> negative)
{
    // Closes any earlier dialog without running either of its callbacks. This also stops its
    // timer, which could otherwise run on and decline a new dialog that has no time limit.
    closeDialog();
    dialog.id = m_nextDialogId++;
    // The callbacks are in place before the signal goes out, so a slot that answers immediately
    // finds its dialog.
    m_dialog = {dialog.id, std::move(positive), std::move(negative)};
    if (timesOut) {
        m_dialogTimeout.start();
    }
    Q_EMIT dialogRequested(dialog);
}

void UpdateFlow::closeDialog()
{
    m_dialogTimeout.stop();
    if (m_dialog.id != 0) {
        // The exchange empties m_dialog before the signal is sent, so slots already see no dialog
        // open.
        Q_EMIT dialogClosed(std::exchange(m_dialog, {}).id);
    }
}

void UpdateFlow::answer(int dialogId, Answer answer)
{
    // Id 0 means no dialog is open. If dialog 4 has replaced dialog 3, a late answer to 3 is
    // ignored and leaves 4 untouched.
    if (dialogId == 0 || dialogId != m_dialog.id) {
        return;
    }
    // Taken out before its callback runs, because that callback may open the next dialog, which
    // must not be overwritten. A second answer with the same id then finds nothing to do.
    OpenDialog answered = std::exchange(m_dialog, {});
    m_dialogTimeout.stop();
    Q_EMIT dialogClosed(dialogId);
    if (answer == Answer::Positive && answered.positive) {
        answered.positive();
    } else if (answer == Answer::Negative && answered.negative) {
        answered.negative();
    }
}

void UpdateFlow::setProgress(bool show, bool downloading, const QString& text)
{
    m_showProgress = show;
    m_downloading = downloading;
    m_progressText = text;
    Q_EMIT progressChanged();
}

void UpdateFlow::notify(Type type, const QString& title, const QString& content, int ms,
                        bool keepWhileHovered)
{
    Q_EMIT notice({type, title, content, ms, keepWhileHovered});
}

} // namespace hourbloom
