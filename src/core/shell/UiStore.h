#pragma once

#include <QObject>

namespace hourbloom {

// The five panel flags of the header's view buttons ("uiStore"), in memory only.
class UiStore final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool showSchedulePanel() const { return m_schedule; }
    bool showActivityPanel() const { return m_activity; }
    bool showTaskPanel() const { return m_task; }
    bool showTodayPanel() const { return m_today; }
    bool showPomodoroPanel() const { return m_pomodoro; }
    // "schedule", "activity", "task", "today" or "pomodoro".
    bool panelFlag(const QString& key) const;
    void togglePanel(const QString& key);

Q_SIGNALS:
    void changed();

private:
    bool* flag(const QString& key);

    bool m_schedule = true;
    bool m_activity = true;
    bool m_task = true;
    bool m_today = true;
    bool m_pomodoro = true;
};

} // namespace hourbloom
