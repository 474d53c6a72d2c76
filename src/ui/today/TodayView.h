#pragma once

#include <QWidget>

namespace hourbloom {
class AppDateService;
class HomeLists;
class HomeSelection;
} // namespace hourbloom

namespace hourbloom::ui {

class IdleSky;
class MessageBubble;
class ScheduleTableModel;
class TodayTable;
class TodoTableModel;

// The day's todos above its schedules.
class TodayView final : public QWidget
{
    Q_OBJECT

public:
    TodayView(HomeLists& lists, const AppDateService& dates, HomeSelection& selection,
              QWidget* parent = nullptr);
    ~TodayView() override;

    // A short message in the panel's bubble.
    void showMessage(const QString& text);

private:
    void nextSkyFrame();

    TodoTableModel* m_todos;
    ScheduleTableModel* m_schedules;
    IdleSky* m_sky;
    TodayTable* m_todoTable;
    TodayTable* m_scheduleTable;
    // The bubble the tables speak through, made on the first message.
    MessageBubble* m_bubble = nullptr;
};

} // namespace hourbloom::ui
