#pragma once

#include <QWidget>

namespace hourbloom {
class Clock;
class HomeController;
} // namespace hourbloom

namespace hourbloom::ui {

class RoundButton;
class TimeBlocks;

// The timetable panel: its bar of three buttons over the day's timeline.
class TimeTableView final : public QWidget
{
    Q_OBJECT

public:
    TimeTableView(HomeController& home, const Clock& clock, QWidget* parent = nullptr);

    TimeBlocks& timeline() const { return *m_timeline; }
    RoundButton& typeButton() const { return *m_type; }
    RoundButton& editButton() const { return *m_edit; }
    RoundButton& resetButton() const { return *m_reset; }

private:
    void refresh();

    HomeController& m_home;
    RoundButton* m_type;
    RoundButton* m_edit;
    RoundButton* m_reset;
    TimeBlocks* m_timeline;
};

} // namespace hourbloom::ui
