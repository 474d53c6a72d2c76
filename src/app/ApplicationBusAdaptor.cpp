/*
 * Turns bus calls into calls on the TimerRemote or on the raise callback. ActivateAction picks by
 * name and ends each call in one of two ways: an InvalidArgs error sent from here, or
 * TimerBusAdaptor::answer with the remote's refusal.
 */
#include "app/ApplicationBusAdaptor.h"

#include "app/TimerBusAdaptor.h"
#include "core/shell/TimerRemote.h"

#include <QDBusError>

namespace hourbloom {

// The remote is kept by reference and must outlive the adaptor; the callback is called without a
// check, so it must not be empty.
ApplicationBusAdaptor::ApplicationBusAdaptor(TimerRemote& remote, std::function<void()> raise,
                                             const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractAdaptor(parent), m_remote(remote), m_raise(std::move(raise)), m_bus(bus)
{
}

void ApplicationBusAdaptor::Activate(const QVariantMap& /*platformData*/)
{
    m_raise();
}

void ApplicationBusAdaptor::Open(const QStringList& /*uris*/, const QVariantMap& /*platformData*/)
{
    // Nothing is opened from outside; the window comes forward.
    m_raise();
}

void ApplicationBusAdaptor::ActivateAction(const QString& name, const QVariantList& parameter,
                                           const QVariantMap& /*platformData*/,
                                           const QDBusMessage& call)
{
    // The delayed reply keeps Qt from sending its own empty reply after the error, so a path that
    // calls this must return before answer().
    const auto invalid = [&](const QString& why) {
        call.setDelayedReply(true);
        m_bus.send(call.createErrorReply(QDBusError::InvalidArgs, why));
    };
    if (!parameter.isEmpty()) {
        invalid(QStringLiteral("the action \"%1\" takes no parameter").arg(name));
        return;
    }
    // "show" leaves this at None, as raising the window cannot be refused by the timer.
    TimerRemote::Refusal refusal = TimerRemote::Refusal::None;
    if (name == u"start") {
        refusal = m_remote.start();
    } else if (name == u"break") {
        refusal = m_remote.takeUsualBreak();
    } else if (name == u"stop") {
        refusal = m_remote.stop();
    } else if (name == u"show") {
        m_raise();
    } else {
        invalid(QStringLiteral("there is no action \"%1\"").arg(name));
        return;
    }
    TimerBusAdaptor::answer(m_bus, call, refusal);
}

} // namespace hourbloom
