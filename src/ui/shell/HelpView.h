#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace hourbloom {
class SettingsStore;
class UpdateHost;
} // namespace hourbloom

namespace hourbloom::ui {

class HelpLinkButton;
class KitSwitch;
class PillTag;

// The help page: links to the documentation, the latest release and the
// source; the installed version beside the latest published one; the update
// check's switch; and what the program does.
class HelpView final : public QWidget
{
    Q_OBJECT

public:
    struct Links
    {
        QUrl docs;
        QUrl releases;
        QUrl source;
        static Links fromBuild();
    };

    HelpView(UpdateHost& updates, SettingsStore& settings, const Links& links,
             QWidget* parent = nullptr);

    HelpLinkButton& docsButton() const { return *m_docs; }
    HelpLinkButton& releasesButton() const { return *m_releases; }
    HelpLinkButton& sourceButton() const { return *m_source; }
    PillTag& localTag() const { return *m_localTag; }
    PillTag& latestTag() const { return *m_latestTag; }
    KitSwitch& checkSwitch() const { return *m_switch; }
    QLabel& shortcutList() const { return *m_shortcutList; }

Q_SIGNALS:
    void linkRequested(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildCard(QWidget* parent);
    void fetchLatest();
    void onSettingsChanged();
    void refresh();

    UpdateHost& m_updates;
    SettingsStore& m_settings;
    Links m_links;
    QString m_localVersion;
    QString m_latestVersion;
    bool m_fetched = false;
    QString m_error;
    bool m_checkWasOn = false;
    QWidget* m_card = nullptr;
    HelpLinkButton* m_docs = nullptr;
    HelpLinkButton* m_releases = nullptr;
    HelpLinkButton* m_source = nullptr;
    PillTag* m_localTag = nullptr;
    PillTag* m_latestTag = nullptr;
    KitSwitch* m_switch = nullptr;
    QLabel* m_shortcutList = nullptr;
};

} // namespace hourbloom::ui
