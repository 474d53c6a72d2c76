#pragma once

#include "core/timer/DesktopNotifier.h"

namespace hourbloom {

// Desktop notifications through the freedesktop notification service on the
// session bus, with the app's icon. Without that service nothing breaks: the
// first failure is logged once.
class DbusNotifier final : public DesktopNotifier
{
public:
    void notify(const QString& title, const QString& body) override;

private:
    bool m_failureLogged = false;
};

} // namespace hourbloom
