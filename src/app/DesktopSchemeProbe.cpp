/*
 * Asks the settings portal for the colour scheme on a worker thread and turns the reply into dark,
 * light or no preference. The answer can be had in two ways: prefersDark blocks until the thread
 * ends, while whenAnswered leaves a callback that deliver runs from the event loop. Both read
 * m_answer only after joining the thread that writes it.
 */
#include "app/DesktopSchemeProbe.h"

#include "core/common/SchemeChoice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <system_error>
#include <utility>

namespace hourbloom {

namespace {

// Without a session bus there is nobody to ask, and Qt would try to start one.
bool sessionBusExists()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

std::optional<uint> readPortalColorScheme()
{
    if (!sessionBusExists()) {
        return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, DesktopSchemeProbe::timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    // The value comes wrapped in one or two variants, by the portal's version.
    QVariant value = reply.arguments().constFirst();
    // Unwraps two layers for a uint 1 inside two variants; the bound of three ends the loop on
    // deeper nesting, and toUInt then decides.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>(); ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional<uint>(scheme) : std::nullopt;
}

} // namespace

DesktopSchemeProbe::~DesktopSchemeProbe()
{
    // The thread uses this object's members, so it must end before they are destroyed.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void DesktopSchemeProbe::start()
{
    try {
        m_thread = std::thread([this] {
            m_answer = theme::prefersDarkFromPortal(readPortalColorScheme());
            m_answered = true;
            QMetaObject::invokeMethod(
                &m_receiver, [this] { deliver(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread could be started, so the caller waits for the portal itself, up to timeoutMs
        // for the call.
        m_answer = theme::prefersDarkFromPortal(readPortalColorScheme());
        m_answered = true;
    }
}

void DesktopSchemeProbe::whenAnswered(QObject* context,
                                      std::function<void(std::optional<bool>)> done)
{
    m_context = context;
    m_done = std::move(done);
    // The callback is stored before this check: an answer arriving in between may queue deliver
    // twice, but never leaves the callback waiting.
    if (m_answered) {
        QMetaObject::invokeMethod(
            &m_receiver, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void DesktopSchemeProbe::deliver()
{
    if (!m_context || !m_done) {
        return;
    }
    // Emptied before the call, so a second queued deliver finds nothing to do.
    const auto done = std::exchange(m_done, nullptr);
    done(prefersDark());
}

std::optional<bool> DesktopSchemeProbe::prefersDark()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_answer;
}

} // namespace hourbloom
