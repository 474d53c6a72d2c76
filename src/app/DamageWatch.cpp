#include "app/DamageWatch.h"

#include "core/store/StoreHealth.h"
#include "core/store/StoreRecovery.h"

#include <QTimer>

namespace hourbloom {

DamageWatch::DamageWatch(StoreHealth& health, std::function<bool(const QString&)> ask,
                         QObject* parent)
    : QObject(parent), m_ask(std::move(ask))
{
    connect(&health, &StoreHealth::readFailed, this,
            [this](const QString&, const QString& error) { notice(error); });
    // Reads made before the window existed.
    if (health.hasFailed()) {
        notice(health.firstError());
    }
}

void DamageWatch::notice(const QString& error)
{
    if (m_asked || !recovery::looksDamaged(error)) {
        return;
    }
    m_asked = true;
    // Asked from the event loop: the reads that fail come in the middle of
    // building a page, and the answer closes the window.
    QTimer::singleShot(0, this, [this, error] {
        if (m_ask(error)) {
            Q_EMIT recoverNow(error);
        }
    });
}

} // namespace hourbloom
