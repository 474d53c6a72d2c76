#pragma once

#include "core/shell/UpdateHost.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace hourbloom {

class SettingsStore;

// A notification for the window's notification stack.
struct UpdateNotice
{
    enum class Type
    {
        Info,
        Success,
        Warning,
        Error,
    };
    Type type = Type::Info;
    QString title;
    QString content;
    int durationMs = 0;
    bool keepWhileHovered = false;
};

// A dialog to show; its content is rich text made from escaped parts.
struct UpdateDialog
{
    int id = 0;
    UpdateNotice::Type type = UpdateNotice::Type::Warning;
    QString title;
    QString content;
    QString positive;
    QString negative; // empty: the dialog has one button
};

// The update check and install as the user sees them: when to check, what
// each answer and failure becomes (notifications, dialogs, the progress card),
// and what the dialogs' buttons do. The window only shows what it is told.
class UpdateFlow final : public QObject
{
    Q_OBJECT

public:
    enum class Answer
    {
        Positive,
        Negative,
        Close, // the close icon: nothing but closing
    };

    static constexpr int dialogTimeoutMs = 20'000;
    static constexpr int installedPauseMs = 1000;
    static constexpr int retryDelayMs = 2000;

    UpdateFlow(UpdateHost& host, SettingsStore& settings, QObject* parent = nullptr);

    // The window is up: checks once when the setting allows it.
    void start();
    void check();
    void answer(int dialogId, Answer answer);

    bool showProgress() const { return m_showProgress; }
    bool isDownloading() const { return m_downloading; }
    const QString& progressText() const { return m_progressText; }

    // Tests wait less.
    void setDelays(int dialogTimeoutMs, int installedPauseMs, int retryDelayMs);

Q_SIGNALS:
    void notice(const hourbloom::UpdateNotice& notice);
    void dialogRequested(const hourbloom::UpdateDialog& dialog);
    void dialogClosed(int dialogId);
    void progressChanged();

private:
    struct OpenDialog
    {
        int id = 0;
        std::function<void()> positive;
        std::function<void()> negative;
    };

    void onSettingsChanged();
    void afterReleaseRead(const QString& local, const ReleaseAnswer& release);
    void onCheckAnswer(const UpdateCheckAnswer& answer);
    void downloadAndInstall(const FoundUpdate& update);
    void onInstalled(const FoundUpdate& update, const InstallOutcome& outcome);
    void checkFailed(const QString& text);
    void downloadFailed(const QString& text);
    void openDialog(UpdateDialog dialog, bool timesOut, std::function<void()> positive,
                    std::function<void()> negative);
    void closeDialog();
    void setProgress(bool show, bool downloading, const QString& text);
    void notify(UpdateNotice::Type type, const QString& title, const QString& content, int ms,
                bool keepWhileHovered = false);

    UpdateHost& m_host;
    SettingsStore& m_settings;
    bool m_checkWasOn = false;
    bool m_showProgress = false;
    bool m_downloading = false;
    QString m_progressText;
    OpenDialog m_dialog;
    int m_nextDialogId = 1;
    QTimer m_dialogTimeout;
    int m_installedPauseMs = installedPauseMs;
    int m_retryDelayMs = retryDelayMs;
};

} // namespace hourbloom
