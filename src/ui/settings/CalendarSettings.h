#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace hourbloom {
class CalendarStore;
class SettingsStore;
} // namespace hourbloom

namespace hourbloom::ui {

class RoundButton;

// "日历": the calendars whose meetings the day shows. Each with its colour,
// where it comes from, what went wrong at its last refresh, a switch and a
// way to remove it; a form to add one; "立即刷新"; and the file today's plan
// is kept written to, for a calendar that subscribes to it.
class CalendarSettings final : public QWidget
{
    Q_OBJECT

public:
    CalendarSettings(CalendarStore& calendars, SettingsStore& settings, QWidget* parent = nullptr);

private:
    void showCalendars();
    void add();
    void chooseColor(qint64 id, const QColor& current);

    CalendarStore& m_calendars;
    SettingsStore& m_settings;
    QLineEdit* m_planFile;
    QVBoxLayout* m_list;
    QLineEdit* m_source;
    QLineEdit* m_name;
    QLabel* m_error;
    RoundButton* m_add;
    RoundButton* m_refresh;
};

} // namespace hourbloom::ui
