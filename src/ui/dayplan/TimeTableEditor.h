#pragma once

#include "core/dayplan/TimetableBlock.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QTimeEdit;

namespace hourbloom {
class Timetables;
}

namespace hourbloom::ui {

class RoundButton;

// The shown timetable's rows, each a category and two times; a change runs
// the row rules (starts follow the previous end, ends pull the next rows)
// and is stored at once. Rows are added and deleted at the end.
class TimeTableEditor final : public QWidget
{
    Q_OBJECT

public:
    explicit TimeTableEditor(Timetables& timetables, QWidget* parent = nullptr);

    // The stored rows again (after a reset made elsewhere).
    void reload();

private:
    void rebuild();
    void show(int row);
    void store();
    void followButtons();

    Timetables& m_timetables;
    TimetableBlocks m_rows;
    QGridLayout* m_grid;
    QList<QComboBox*> m_categories;
    QList<QTimeEdit*> m_starts;
    QList<QTimeEdit*> m_ends;
    RoundButton* m_add;
    RoundButton* m_delete;
    QLabel* m_full;
};

} // namespace hourbloom::ui
