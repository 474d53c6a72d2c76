#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusArgument;
class QDBusPendingCallWatcher;

namespace hourbloom {

// One shortcut as the portal passes it: an id and its details
// ("description", "preferred_trigger", "trigger_description").
struct PortalShortcut
{
    QString id;
    QVariantMap details;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Keys pressed anywhere on the desktop, through the desktop portal's global
// shortcuts (KDE Plasma 6, GNOME 48 and later). The desktop asks the user
// which keys to give; ours are only the preferred ones. Where there is no such
// portal the window's own keys stay and the log says so once.
class GlobalShortcuts final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* portalInterface = "org.freedesktop.portal.GlobalShortcuts";

    enum class State
    {
        Unbound,
        Binding,
        Bound,
        Absent,  // no portal, or one without global shortcuts
        Refused, // the user or the desktop declined
    };

    explicit GlobalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);

    // Asks the desktop for the shortcuts; the answer comes later.
    void bind(const QList<PortalShortcut>& shortcuts);
    State state() const { return m_state; }

    // "CTRL+space": a key of the window's table as the portal takes a
    // preferred trigger (modifiers, then the X keysym's name); empty for a
    // key it has no name for.
    static QString triggerText(QKeyCombination keys);

Q_SIGNALS:
    void stateChanged(hourbloom::GlobalShortcuts::State state);
    void activated(const QString& id);

private Q_SLOTS:
    // QtDBus delivers bus signals to slots named by signature.
    void onResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                     const QVariantMap& options);

private:
    enum class Step
    {
        None,
        Session,
        Bind,
    };
    void createSession();
    void bindShortcuts();
    // Listens for the answer to a request before it is made, so it is never missed.
    bool expectResponse(Step step, const QString& token);
    // Hears the portal's answer at that request path, and no longer at the last one.
    bool listenAt(const QString& requestPath);
    void onCallAnswered(QDBusPendingCallWatcher* watcher);
    void fail(State state, const QString& why);
    void setState(State state);

    QDBusConnection m_bus;
    State m_state = State::Unbound;
    Step m_step = Step::None;
    QString m_requestPath;
    QDBusObjectPath m_session;
    QList<PortalShortcut> m_shortcuts;
};

} // namespace hourbloom

Q_DECLARE_METATYPE(hourbloom::PortalShortcut)
