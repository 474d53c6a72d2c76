/*
 * Binds desktop-wide shortcuts through a chain of asynchronous portal calls and reports key
 * presses by id. bind registers the program's name, createSession asks for a session, and its
 * Response signal leads to bindShortcuts, whose own Response makes the state Bound. One request is
 * awaited at a time: m_step says which, and m_requestPath where its answer is heard. A method
 * reply only tells that a request was taken; the outcome comes with the Response. Failures after
 * that start end in fail, which sets Absent or Refused.
 */
#include "app/GlobalShortcuts.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcShortcuts, "hourbloom.shortcuts")

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    // Written as a D-Bus structure of a string and a string-to-variant map; the reading operator
    // must take the fields in the same order.
    argument.beginStructure();
    argument << shortcut.id << shortcut.details;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.details;
    argument.endStructure();
    return argument;
}

namespace {

// Shared by connect and disconnect in listenAt, which must name the same interface for the old
// subscription to be removed.
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString portal(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

GlobalShortcuts::GlobalShortcuts(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // QtDBus can only marshal types registered with their stream operators; the list needs its own
    // registration, as bindShortcuts sends the whole list as one argument.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

void GlobalShortcuts::bind(const QList<PortalShortcut>& shortcuts)
{
    // A request under way or already granted is left alone, and its list stays as it was. After
    // Absent or Refused a new call starts over.
    if (m_state == State::Binding || m_state == State::Bound) {
        return;
    }
    m_shortcuts = shortcuts;
    if (!m_bus.isConnected()) {
        fail(State::Absent, QStringLiteral("there is no session bus"));
        return;
    }
    setState(State::Binding);
    // A program outside a sandbox names itself to the portal first, so the
    // desktop shows its name and keeps its keys; older portals lack the call.
    QDBusMessage registry = QDBusMessage::createMethodCall(
        portal(portalService), portal(portalPath),
        QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    registry << QStringLiteral("com.hourbloom.app") << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(registry), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // The reply is not looked at: the session is asked for whether or not the portal
                // knows the Register call.
                call->deleteLater();
                createSession();
            });
}

void GlobalShortcuts::createSession()
{
    const QString token = QStringLiteral("hourbloom_session");
    // Subscribing comes before the call, as the Response could otherwise arrive with nobody
    // listening.
    if (!expectResponse(Step::Session, token)) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(portal(portalService), portal(portalPath),
                                       portal(portalInterface), QStringLiteral("CreateSession"));
    // handle_token must be the token given to expectResponse, since the portal builds the request
    // path from it.
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("hourbloom")}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &GlobalShortcuts::onCallAnswered);
}

// Runs only from onResponse, once m_session holds the handle that this call passes on.
void GlobalShortcuts::bindShortcuts()
{
    const QString token = QStringLiteral("hourbloom_bind");
    if (!expectResponse(Step::Bind, token)) {
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(portal(portalService), portal(portalPath),
                                       portal(portalInterface), QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(m_session) << QVariant::fromValue(m_shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &GlobalShortcuts::onCallAnswered);
}

bool GlobalShortcuts::expectResponse(Step step, const QString& token)
{
    // The portal's request path: the caller's unique name without its colon,
    // dots as underscores, then the token.
    QString sender = m_bus.baseService();
    // For the unique name ":1.42" and the token "hourbloom_bind" the path ends in
    // "/request/1_42/hourbloom_bind".
    sender.remove(0, 1).replace(u'.', u'_');
    // Set before listening, so that an answer finds its step; fail puts it back to None if the
    // subscription does not succeed.
    m_step = step;
    if (!listenAt(QStringLiteral("%1/request/%2/%3").arg(portal(portalPath), sender, token))) {
        fail(State::Absent, m_bus.lastError().message());
        return false;
    }
    return true;
}

bool GlobalShortcuts::listenAt(const QString& requestPath)
{
    // Empty only before the first request. Later the previous subscription is dropped, so one
    // request path at most is heard.
    if (!m_requestPath.isEmpty()) {
        m_bus.disconnect(portal(portalService), m_requestPath, requestInterface,
                         QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    }
    m_requestPath = requestPath;
    // Only the portal's own owner is heard, never another program on the bus.
    return m_bus.connect(portal(portalService), m_requestPath, requestInterface,
                         QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void GlobalShortcuts::onCallAnswered(QDBusPendingCallWatcher* watcher)
{
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString name = reply.errorName();
        // These errors mean that the service, object, interface or method does not exist, which
        // counts as Absent. Other errors, such as a denied access or a timeout, count as Refused.
        const bool absent = name == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
                            name == u"org.freedesktop.DBus.Error.UnknownInterface" ||
                            name == u"org.freedesktop.DBus.Error.UnknownMethod" ||
                            name == u"org.freedesktop.DBus.Error.UnknownObject";
        fail(absent ? State::Absent : State::Refused, reply.errorMessage());
        return;
    }
    // A portal older than the request tokens answers with a path of its own.
    const QList<QVariant> arguments = reply.arguments();
    const QString handle =
        arguments.isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(arguments.first()).path();
    // Usually the handle equals the predicted path and the subscription stays. With another path
    // the listener moves there; an empty handle changes nothing.
    if (!handle.isEmpty() && handle != m_requestPath && !listenAt(handle)) {
        fail(State::Absent, m_bus.lastError().message());
    }
}

void GlobalShortcuts::onResponse(uint response, const QVariantMap& results)
{
    // Taking the step out makes a repeated Response harmless: it finds None and returns. This must
    // come before bindShortcuts, which sets the next step.
    const Step step = std::exchange(m_step, Step::None);
    if (step == Step::None) {
        return;
    }
    // 0: done; 1: the user cancelled; 2: anything else.
    if (response != 0) {
        fail(State::Refused, response == 1 ? QStringLiteral("the user declined them")
                                           : QStringLiteral("the desktop declined them"));
        return;
    }
    if (step == Step::Session) {
        // Spelled as a string by the portal's description, as a path by some portals.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        const QString path = handle.canConvert<QDBusObjectPath>()
                                 ? qvariant_cast<QDBusObjectPath>(handle).path()
                                 : handle.toString();
        if (path.isEmpty()) {
            fail(State::Refused, QStringLiteral("the portal made no session"));
            return;
        }
        m_session = QDBusObjectPath(path);
        // Connected before the shortcuts are bound, so presses can be heard from the moment the
        // state turns to Bound.
        if (!m_bus.connect(portal(portalService), portal(portalPath), portal(portalInterface),
                           QStringLiteral("Activated"), this,
                           SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)))) {
            fail(State::Absent, m_bus.lastError().message());
            return;
        }
        bindShortcuts();
        return;
    }
    qCInfo(lcShortcuts) << "Global shortcuts bound through the desktop portal";
    setState(State::Bound);
}

void GlobalShortcuts::onActivated(const QDBusObjectPath& session, const QString& id,
                                  qulonglong /*timestamp*/, const QVariantMap& /*options*/)
{
    // Presses that belong to another session, or come before binding is complete, are dropped.
    if (m_state != State::Bound || session != m_session) {
        return;
    }
    // Only ids handed to bind are passed on; an unknown id ends the loop without a signal.
    for (const PortalShortcut& shortcut : std::as_const(m_shortcuts)) {
        if (shortcut.id == id) {
            Q_EMIT activated(id);
            return;
        }
    }
}

void GlobalShortcuts::fail(State state, const QString& why)
{
    // An answer that still arrives for the failed request is then ignored by onResponse.
    m_step = Step::None;
    // A desktop without the portal is an ordinary case and logged as information; a refusal is
    // logged as a warning.
    if (state == State::Absent) {
        qCInfo(lcShortcuts).noquote()
            << QStringLiteral("No global shortcuts from the desktop (%1); the window's keys stay")
                   .arg(why);
    } else {
        qCWarning(lcShortcuts).noquote() << "Global shortcuts not bound:" << why;
    }
    setState(state);
}

void GlobalShortcuts::setState(State state)
{
    // Stored before the signal, so a slot that calls state() sees the new value. Setting the same
    // state again emits nothing.
    if (state != m_state) {
        m_state = state;
        Q_EMIT stateChanged(state);
    }
}

// Builds the key's name first, then puts the modifiers before it in a fixed order. Ctrl+Shift+P
// gives 'a' + 15 = "p", and so "CTRL+SHIFT+p".
QString GlobalShortcuts::triggerText(QKeyCombination keys)
{
    QString key;
    const Qt::Key code = keys.key();
    if (code >= Qt::Key_A && code <= Qt::Key_Z) {
        key = QChar(u'a' + (code - Qt::Key_A));
    } else if (code >= Qt::Key_0 && code <= Qt::Key_9) {
        key = QChar(u'0' + (code - Qt::Key_0));
    } else {
        // Names of X keysyms, as desktops spell triggers.
        static const std::pair<Qt::Key, const char*> names[] = {
            {Qt::Key_Space, "space"},   {Qt::Key_Period, "period"}, {Qt::Key_Comma, "comma"},
            {Qt::Key_Left, "Left"},     {Qt::Key_Right, "Right"},   {Qt::Key_Home, "Home"},
            {Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"},
        };
        for (const auto& [named, name] : names) {
            if (named == code) {
                key = QString::fromLatin1(name);
            }
        }
    }
    // Without a name for the key the result is empty even if modifiers are held, never a bare
    // "CTRL+".
    if (key.isEmpty()) {
        return {};
    }
    QString text;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier) {
        text += QStringLiteral("CTRL+");
    }
    if (modifiers & Qt::AltModifier) {
        text += QStringLiteral("ALT+");
    }
    if (modifiers & Qt::ShiftModifier) {
        text += QStringLiteral("SHIFT+");
    }
    if (modifiers & Qt::MetaModifier) {
        text += QStringLiteral("LOGO+");
    }
    return text + key;
}

} // namespace hourbloom
