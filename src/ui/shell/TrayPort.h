#pragma once

#include "core/timer/TimerEngine.h"

#include <QString>

class QMenu;

namespace hourbloom::ui {

// What the tray shows: the platform's tray icon, or a recording in tests.
class TrayPort
{
public:
    virtual ~TrayPort() = default;
    virtual void show(QMenu& menu) = 0;
    virtual void setState(TimerEngine::State state, const QString& tip) = 0;
    virtual void showMessage(const QString& title, const QString& body) = 0;
};

// The desktop's tray, through Qt.
class QtTrayPort final : public TrayPort
{
public:
    QtTrayPort();
    ~QtTrayPort() override;
    // Whether this desktop has a tray at all.
    static bool available();

    void show(QMenu& menu) override;
    void setState(TimerEngine::State state, const QString& tip) override;
    void showMessage(const QString& title, const QString& body) override;

private:
    struct Icon;
    std::unique_ptr<Icon> m_icon;
};

} // namespace hourbloom::ui
