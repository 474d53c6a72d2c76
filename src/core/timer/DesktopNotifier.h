#pragma once

#include <QString>
#include <functional>

namespace hourbloom {

// The desktop's notifications (a bubble outside the window).
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& title, const QString& body) = 0;
    // With one action the bubble offers; `act` runs when the user chooses it.
    // Where the desktop cannot offer one, the plain notification.
    virtual void notifyWithAction(const QString& title, const QString& body, const QString& action,
                                  std::function<void()> act)
    {
        Q_UNUSED(action);
        Q_UNUSED(act);
        notify(title, body);
    }
};

// Where the desktop has none: nothing is shown.
class NoDesktopNotifier final : public DesktopNotifier
{
public:
    void notify(const QString&, const QString&) override {}
};

} // namespace hourbloom
