#pragma once

#include <QObject>
#include <QString>

namespace hourbloom::ui {

class WindowOperations;

// Keeps the window above others, or not, and remembers what it asked for.
class AlwaysOnTopControl final : public QObject
{
    Q_OBJECT

public:
    explicit AlwaysOnTopControl(WindowOperations& window, QObject* parent = nullptr);

    bool isAlwaysOnTop() const { return m_isAlwaysOnTop; }
    bool isLoading() const { return m_isLoading; }
    const QString& error() const { return m_error; }

    // False when the window refused, or while an earlier request is under way.
    bool setAlwaysOnTop(bool onTop);
    bool toggleAlwaysOnTop() { return setAlwaysOnTop(!m_isAlwaysOnTop); }

private:
    WindowOperations& m_window;
    bool m_isAlwaysOnTop = false;
    bool m_isLoading = false;
    QString m_error;
};

} // namespace hourbloom::ui
