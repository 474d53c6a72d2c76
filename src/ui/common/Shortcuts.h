#pragma once

#include <QKeySequence>
#include <QString>
#include <span>

namespace hourbloom::ui::shortcuts {

enum class Action
{
    StartOrSquash,
    Break,
    Stop,
    PreviousDay,
    NextDay,
    Today,
    NewTodo,
    NewAppointment,
    Search,
    ToggleSchedule,
    ToggleToday,
    ToggleTask,
    ToggleActivity,
    MiniMode,
    AlwaysOnTop,
    Settings,
};

struct Entry
{
    Action action;
    QKeyCombination keys;
    const char* what; // for the help page's list, translated there
};

// Every shortcut of the window, in the order the help page lists them.
std::span<const Entry> all();
QKeySequence keys(Action action);
// "上一天 (Alt+Left)": a tooltip that names its shortcut.
QString withKeys(const QString& tip, Action action);

} // namespace hourbloom::ui::shortcuts
