#pragma once

#include "core/dayplan/FinishForecast.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QCalendarWidget;

namespace hourbloom {
class AppDateService;
class PomoTally;
} // namespace hourbloom

namespace hourbloom::ui {

class PillLabel;
class PomoBadge;

// The today panel's header: the day on show with its week, the pomodoro
// counts, a date field ("回车到今天") and the previous and next day.
class TodayHeader final : public QWidget
{
    Q_OBJECT

public:
    TodayHeader(const AppDateService& dates, PomoTally& tally, QWidget* parent = nullptr);

    QToolButton& previousButton() const { return *m_previous; }
    QToolButton& nextButton() const { return *m_next; }
    QToolButton& exportButton() const { return *m_export; }
    // "预计完成 HH:MM" while today is shown and something is left to do.
    void setForecast(const std::optional<segments::FinishForecast>& forecast);
    // As narrow as the row with the date alone; wider, it takes in more.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // "prev", "next", "today" or a date ("2026-12-01").
    void navigate(const QString& where);
    // The day's plan is to be written as a calendar file.
    void exportRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The calendar of the date field, made when first opened.
    void openCalendar();
    void refresh();
    // Narrow, the finish time goes under the row, then the date drops its
    // weekday and week; the date itself is never cut.
    void fitWidth();
    int controlsWidth() const;
    int badgeWidth() const;
    int dateWidth(const QString& text) const;
    void chooseDate(const QDate& date);

    const AppDateService& m_dates;
    PomoTally& m_tally;
    PillLabel* m_date;
    PomoBadge* m_badge;
    QLabel* m_finish;
    QHBoxLayout* m_top;
    QHBoxLayout* m_below;
    QLineEdit* m_field;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_export;
    QWidget* m_calendarPopup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace hourbloom::ui
