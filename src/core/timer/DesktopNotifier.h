#pragma once

#include <QString>

namespace hourbloom {

// The desktop's notifications (a bubble outside the window).
class DesktopNotifier
{
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const QString& title, const QString& body) = 0;
};

// Where the desktop has none: nothing is shown.
class NoDesktopNotifier final : public DesktopNotifier
{
public:
    void notify(const QString&, const QString&) override {}
};

} // namespace hourbloom
