/*
 * Answers CreateSession and BindShortcuts in two steps: the call returns a request path at once,
 * and a Response signal on that path carries the outcome afterwards. A test builds it on its bus,
 * calls serve() before the client makes its calls, and then reads what was bound. CreateSession
 * has to come before BindShortcuts, because shortcuts are recorded only for the session created
 * last. press() plays the key being hit, with the instance form reusing the stored bus and
 * session.
 */
#pragma once

#include "app/GlobalShortcuts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>

// The desktop portal's global shortcuts, as a desktop that grants them (or
// declines, by `answer`) would serve them on a test's own bus.
class FakeShortcutsPortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")

public:
    // The Response code to BindShortcuts: 0 granted, 1 cancelled, 2 failed.
    uint answer = 0;
    // Replaced as a whole by each granted binding; one that is declined, or made for another
    // session, leaves it as it was.
    QList<hourbloom::PortalShortcut> bound;
    QDBusObjectPath session;
    int sessions = 0;

    explicit FakeShortcutsPortal(const QDBusConnection& bus) : m_bus(bus)
    {
        // QtDBus can only unpack the argument of BindShortcuts once both the struct and its list
        // are registered, so this comes before the object is exported.
        qDBusRegisterMetaType<hourbloom::PortalShortcut>();
        qDBusRegisterMetaType<QList<hourbloom::PortalShortcut>>();
    }

    bool serve()
    {
        // False when the name or the path is already taken; the object is exported only once the
        // name is owned.
        return m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
               m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots);
    }

    // The user pressed a shortcut: told to every listener, as the portal does.
    static void press(QDBusConnection bus, const QDBusObjectPath& session, const QString& id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        // The order and types are the signal's signature: session path, shortcut id, a 64-bit
        // timestamp and an options map. A plain int for the timestamp would change the signature.
        signal << QVariant::fromValue(session) << id << qulonglong(0) << QVariantMap();
        bus.send(signal);
    }
    void press(const QString& id) { press(m_bus, session, id); }

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& message)
    {
        ++sessions;
        QString sender = message.service();
        // A caller's unique name ":1.42" becomes "1_42": the colon goes, and dots, which an object
        // path cannot hold, turn into underscores.
        sender.remove(0, 1).replace(u'.', u'_');
        session = QDBusObjectPath(
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(sender, options.value(QStringLiteral("session_handle_token")).toString()));
        // The portal describes the handle as a string.
        return respond(message, options, 0, {{QStringLiteral("session_handle"), session.path()}});
    }

    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionHandle,
                                  const QList<hourbloom::PortalShortcut>& shortcuts,
                                  const QString& /*parentWindow*/, const QVariantMap& options,
                                  const QDBusMessage& message)
    {
        if (sessionHandle == session && answer == 0) {
            bound = shortcuts;
        }
        return respond(message, options, answer, {});
    }

private:
    // The request's answer follows the call's reply, as the portal's does.
    QDBusObjectPath respond(const QDBusMessage& message, const QVariantMap& options, uint code,
                            const QVariantMap& results)
    {
        QString sender = message.service();
        sender.remove(0, 1).replace(u'.', u'_');
        const QDBusObjectPath request(
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(sender, options.value(QStringLiteral("handle_token")).toString()));
        // The zero timer fires from the event loop, after the slot has returned and its reply is
        // on the way. Path, code and results are captured by value, since the references end with
        // the call.
        QTimer::singleShot(0, this, [this, request, code, results] {
            QDBusMessage response = QDBusMessage::createSignal(
                request.path(), QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"));
            response << code << results;
            m_bus.send(response);
        });
        return request;
    }

    QDBusConnection m_bus;
};
