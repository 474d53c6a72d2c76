/*
 * Puts TimerRemote on D-Bus. Property reads take a fresh status() from the remote, so no copy here
 * can go stale. The slots pass a call on to the remote and hand its verdict to answer(), which
 * sends an error for a refusal and otherwise leaves the reply to QtDBus.
 */
#include "app/TimerBusAdaptor.h"

#include <QDBusError>

namespace hourbloom {

void TimerBusAdaptor::answer(QDBusConnection& bus, const QDBusMessage& call,
                             TimerRemote::Refusal why)
{
    if (why == TimerRemote::Refusal::None) {
        return;
    }
    // Stops QtDBus from sending its automatic empty reply, which would reach the caller as success
    // ahead of the error.
    call.setDelayedReply(true);
    // Minutes out of range are the caller's mistake and get the standard InvalidArgs; other
    // refusals carry this interface's own error name.
    bus.send(why == TimerRemote::Refusal::BadMinutes
                 ? call.createErrorReply(QDBusError::InvalidArgs, TimerRemote::refusalText(why))
                 : call.createErrorReply(QString::fromLatin1(TimerBusAdaptor::refusedError),
                                         TimerRemote::refusalText(why)));
}

TimerBusAdaptor::TimerBusAdaptor(TimerRemote& remote, const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractAdaptor(parent), m_remote(remote), m_bus(bus)
{
}

QString TimerBusAdaptor::state() const
{
    return m_remote.status().state;
}

int TimerBusAdaptor::remaining() const
{
    return m_remote.status().remaining;
}

int TimerBusAdaptor::elapsed() const
{
    return m_remote.status().elapsed;
}

QString TimerBusAdaptor::phase() const
{
    return m_remote.status().phase;
}

QString TimerBusAdaptor::todoTitle() const
{
    return m_remote.status().todo;
}

qlonglong TimerBusAdaptor::dayCount() const
{
    return m_remote.status().day;
}

qlonglong TimerBusAdaptor::allTimeCount() const
{
    return m_remote.status().total;
}

void TimerBusAdaptor::Start(const QDBusMessage& call)
{
    answer(m_bus, call, m_remote.start());
}

void TimerBusAdaptor::Break(uint minutes, const QDBusMessage& call)
{
    // qint64 holds the full range of uint, so a huge value reaches the remote's check as it is
    // instead of turning negative.
    answer(m_bus, call, m_remote.takeBreak(qint64(minutes)));
}

void TimerBusAdaptor::Stop(const QDBusMessage& call)
{
    answer(m_bus, call, m_remote.stop());
}

void TimerBusAdaptor::Squash(const QDBusMessage& call)
{
    answer(m_bus, call, m_remote.squash());
}

} // namespace hourbloom
