#pragma once

#include <QWidget>

class QStackedLayout;

namespace hourbloom {
class AppDateService;
class Clock;
class HomeLists;
class Timetables;
} // namespace hourbloom

namespace hourbloom::ui {

class RoundButton;
class TimeBlocks;
class TimeTableEditor;

// The timetable panel: its bar of three buttons over the day's timeline.
class TimeTableView final : public QWidget
{
    Q_OBJECT

public:
    TimeTableView(HomeLists& lists, Timetables& timetables, const AppDateService& dates,
                  const Clock& clock, QWidget* parent = nullptr);

    // While editing, as wide as the editor's three columns need.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The editor opened or closed: the width it needs changed.
    void editingChanged();

private:
    void setEditing(bool editing);
    void refresh();
    void askReset();

    HomeLists& m_lists;
    Timetables& m_timetables;
    const AppDateService& m_dates;
    RoundButton* m_type;
    RoundButton* m_edit;
    RoundButton* m_reset;
    TimeBlocks* m_timeline;
    TimeTableEditor* m_editor = nullptr;
    QWidget* m_editorPane = nullptr;
    QWidget* m_question = nullptr;
    QStackedLayout* m_stack;
    bool m_editing = false;
};

} // namespace hourbloom::ui
