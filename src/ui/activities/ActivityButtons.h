#pragma once

#include "core/records/Activity.h"

#include <QWidget>
#include <optional>

namespace hourbloom::ui {

class DotBadge;
class RoundButton;

// The sheet's toolbar: pick, track, add an appointment, an idle period or a
// to-do, repeat, delete; the to-do button sits in a badge whose popup holds
// child, promote and type switch. Which buttons work follows the focused
// activity and whether a task record is selected.
class ActivityButtons final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barWidth = 260;
    static constexpr int barHeight = 40;

    explicit ActivityButtons(QWidget* parent = nullptr);

    // The focused activity (none) and whether a task record is selected.
    void setState(const std::optional<Activity>& focused, bool taskSelected);

Q_SIGNALS:
    // Each names the action it asks of the focused activity.
    void pickActivityTodo();
    void convertActivityToTask();
    void addAppointment();
    void addIdlePeriod();
    void addTodo();
    void repeatActivity();
    void deleteActivity();
    void createChildActivity();
    void increaseChildActivity();
    void togglePomoType();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Opens the badge's popup above it.
    void openBadgePopup();
    RoundButton* add(const QString& icon, const QString& tip, bool error, QWidget* parent);

    DotBadge* m_badge;
    QWidget* m_popup = nullptr;
    QList<RoundButton*> m_buttons;
    std::optional<Activity> m_focused;
    bool m_taskSelected = false;
};

} // namespace hourbloom::ui
