#pragma once

#include <QUrl>
#include <QWidget>

namespace hourbloom {
class SettingsStore;
class UpdateHost;
} // namespace hourbloom

namespace hourbloom::ui {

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
    PillTag* m_localTag = nullptr;
    PillTag* m_latestTag = nullptr;
    KitSwitch* m_switch = nullptr;
};

} // namespace hourbloom::ui
