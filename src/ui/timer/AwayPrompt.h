#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace hourbloom {
class AwayWatch;
}

namespace hourbloom::ui {

class AwayDialog;

// Asks, on the return from time away during a work period, what the time
// was; the dialog is made only the first time it is needed.
class AwayPrompt final : public QObject
{
    Q_OBJECT

public:
    AwayPrompt(AwayWatch& watch, QWidget& window);

    AwayDialog* dialog() const { return m_dialog; }

private:
    void onReturned(qint64 minutes);

    AwayWatch& m_watch;
    QWidget& m_window;
    AwayDialog* m_dialog = nullptr;
};

} // namespace hourbloom::ui
