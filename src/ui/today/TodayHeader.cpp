/*
 * Shows which day is on view with its pomodoro counts, and turns clicks, typed dates and calendar
 * picks into requests for another day. Signals of the date service and the tally lead to refresh,
 * which sets the date's colour and the counts and calls fitWidth; a resize and a shown forecast
 * call fitWidth as well. That method chooses the long or short date and moves the badge and the
 * finish label between two rows, m_top and m_below. Day changes leave through navigate, so the
 * header does not change the date itself. Both services are held by reference and have to outlive
 * it.
 */
#include "ui/today/TodayHeader.h"

#include "core/common/DateHelpers.h"
#include "core/shell/AppDateService.h"
#include "core/today/PomoTally.h"
#include "ui/common/Shortcuts.h"
#include "ui/common/TextWidth.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/PillLabel.h"
#include "ui/today/PomoBadge.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace hourbloom::ui {

namespace {

// The row's outer margin and the gaps after the date and after the badge;
// the width the row needs is summed from the same numbers.
constexpr int sideMargin = 4;
constexpr int dateGap = 6;
constexpr int badgeGap = 8;

// The size is in pixels, like the fixed heights of the buttons and the field beside the text.
QFont monospace(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    return font;
}

// The radius of 12 px is half the fixed side of 24, which makes the button round. It shows just an
// icon, so the tip doubles as its accessible name. The colours are read once, when the button is
// made.
QToolButton* dayButton(QStringView icon, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(fluentIcon(icon, themeColor(u"--color-text-primary")));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 24);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 12px; "
                                         "background: %2; }"
                                         "QToolButton:hover { border-color: %3; }")
                              .arg(cssColor(u"--color-background-dark"),
                                   cssColor(u"--color-background"),
                                   cssColor(toQColor(theme::kit().primaryHover))));
    return button;
}

} // namespace

TodayHeader::TodayHeader(const AppDateService& dates, PomoTally& tally, QWidget* parent)
    : QWidget(parent), m_dates(dates), m_tally(tally)
{
    m_date = new PillLabel(this);
    m_date->setObjectName(QStringLiteral("displayDate"));
    m_date->setFont(monospace(18));
    m_badge = new PomoBadge(this);
    m_badge->setObjectName(QStringLiteral("pomodoroBadge"));
    m_badge->setFont(monospace(16));

    m_finish = new QLabel(this);
    m_finish->setObjectName(QStringLiteral("finishForecast"));
    // Hidden until setForecast has something to show; fitWidth counts a hidden label as 0 px.
    m_finish->hide();

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("dateField"));
    m_field->setPlaceholderText(tr("回车到今天"));
    m_field->setAccessibleName(tr("跳转日期"));
    m_field->setFixedHeight(27);
    QFont small = m_field->font();
    small.setPixelSize(12);
    m_field->setFont(small);
    // As wide as its hint reads whole, beside the search icon; 92 px at least.
    m_field->setFixedWidth(
        std::max(92, wholeTextWidth(small, m_field->placeholderText()) + 16 + 24));
    m_field->setStyleSheet(fieldStyleSheet());
    QAction* pick =
        m_field->addAction(fluentIcon(u"search_24_regular", themeColor(u"--color-text-secondary")),
                           QLineEdit::TrailingPosition);
    pick->setText(tr("选择日期")); // the icon's name for a screen reader, and its tooltip
    connect(pick, &QAction::triggered, this, &TodayHeader::openCalendar);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Enter goes to today; a typed date goes to that day.
        const QString typed = m_field->text().trimmed();
        // Text that is no ISO date goes to today, just as an empty field does: "2026-12-01" is
        // sent on as typed, "abc" becomes "today".
        const QDate date = QDate::fromString(typed, Qt::ISODate);
        m_field->clear();
        Q_EMIT navigate(date.isValid() ? typed : QStringLiteral("today"));
    });

    m_previous = dayButton(u"previous_24_regular", tr("上一天"), this);
    m_next = dayButton(u"next_24_regular", tr("下一天"), this);
    // Replaces the tooltip from dayButton; the accessible name stays the plain text.
    m_previous->setToolTip(shortcuts::withKeys(tr("上一天"), shortcuts::Action::PreviousDay));
    m_next->setToolTip(shortcuts::withKeys(tr("下一天"), shortcuts::Action::NextDay));
    connect(m_previous, &QToolButton::clicked, this,
            [this] { Q_EMIT navigate(QStringLiteral("prev")); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { Q_EMIT navigate(QStringLiteral("next")); });
    m_export = dayButton(u"calendar_arrow_right_20_regular", tr("导出为日历文件"), this);
    m_export->setObjectName(QStringLiteral("exportPlan"));
    connect(m_export, &QToolButton::clicked, this, &TodayHeader::exportRequested);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, 2, sideMargin, 2);
    column->setSpacing(2);
    // The row's minimum is the short date's (`minimumSizeHint`), not the whole one's.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    // fitWidth finds its places in this row by index: date 0, gap 1, badge 2, gap 3, finish label
    // 4. An item added between these would break its "+ 2" steps.
    m_top = new QHBoxLayout;
    m_top->setSpacing(2);
    m_top->addWidget(m_date);
    m_top->addSpacing(dateGap);
    m_top->addWidget(m_badge);
    m_top->addSpacing(badgeGap);
    m_top->addWidget(m_finish);
    m_top->addStretch();
    m_top->addWidget(m_field);
    m_top->addWidget(m_previous);
    m_top->addWidget(m_next);
    m_top->addWidget(m_export);
    column->addLayout(m_top);
    m_below = new QHBoxLayout;
    m_below->setContentsMargins(2, 0, 0, 0);
    // The stretch stays last: fitWidth inserts the badge and the finish label in front of it,
    // which keeps them at the left.
    m_below->addStretch();
    column->addLayout(m_below);

    // Connected once both rows exist, because refresh reaches m_top and m_below through fitWidth
    // and neither pointer has a value before that.
    connect(&dates, &AppDateService::appDateChanged, this, &TodayHeader::refresh);
    connect(&dates, &AppDateService::systemDayChanged, this, &TodayHeader::refresh);
    connect(&tally, &PomoTally::changed, this, &TodayHeader::refresh);
    refresh();
}

// With nothing open the label goes away. Otherwise notFitting 0 gives the end time alone,
// notFitting 2 with an end time gives both, and notFitting 2 without one gives the count alone. A
// count above 0 also turns the text red.
void TodayHeader::setForecast(const std::optional<segments::FinishForecast>& forecast)
{
    if (!forecast || forecast->open <= 0) {
        m_finish->hide();
        return;
    }
    const QString at = dates::formatHourMinute(forecast->endsAt);
    QString text;
    if (forecast->notFitting == 0) {
        text = tr("预计完成 %1").arg(at);
    } else if (forecast->endsAt) {
        text = tr("预计完成 %1，%2 个番茄排不下").arg(at).arg(forecast->notFitting);
    } else {
        text = tr("%1 个番茄今天排不下").arg(forecast->notFitting);
    }
    m_finish->setText(text);
    m_finish->setAccessibleName(text);
    const QColor color =
        themeColor(forecast->notFitting > 0 ? u"--color-red" : u"--color-text-secondary");
    m_finish->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(color)));
    // Shown before fitWidth runs, which would leave a hidden label out of its sum.
    m_finish->show();
    fitWidth();
}

void TodayHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

// What the first row needs besides the date and the finish label; the badge is counted even while
// it stands in the second row. With a badge hint of 100 and a field of 130 px this is 6 + 100 + 8
// + 130 + 3 * 24 + 6 * 2 = 328.
int TodayHeader::controlsWidth() const
{
    return dateGap + m_badge->sizeHint().width() + badgeGap + m_field->width() +
           m_previous->width() + m_next->width() + m_export->width() + 6 * m_top->spacing();
}

// Measures a text without setting it, so fitWidth can compare the long and the short date before
// it shows either.
int TodayHeader::dateWidth(const QString& text) const
{
    return m_date->fontMetrics().horizontalAdvance(text) + m_date->contentsMargins().left() +
           m_date->contentsMargins().right() + 2 * m_date->margin() + 8;
}

// What the first row saves when the badge moves down: for a hint of 100 px, 100 + 8 + 2 = 110.
int TodayHeader::badgeWidth() const
{
    return m_badge->sizeHint().width() + badgeGap + m_top->spacing();
}

// The layout's own constraint is off, so the least width comes from here. With controls of 328, a
// badge share of 110 and a short date of 110 px it is 8 + 328 - 110 + 110 = 336.
QSize TodayHeader::minimumSizeHint() const
{
    // The short date, with the badge gone down to the second row.
    const QString date = m_dates.displayDate().section(u' ', 0, 0);
    return {2 * sideMargin + controlsWidth() - badgeWidth() + dateWidth(date),
            layout()->minimumSize().height()};
}

// The widths come from size hints and fixed widths, not from the row an item is in now, so the
// choice does not depend on what was shown before and cannot flip back and forth.
void TodayHeader::fitWidth()
{
    const QString full = m_dates.displayDate();
    const int available = contentsRect().width() - 2 * sideMargin;
    const int spacing = m_top->spacing();
    const int controls = controlsWidth();
    // isHidden rather than isVisible: before the window is shown nothing is visible, yet the label
    // may already be meant to show.
    const int finish = m_finish->isHidden() ? 0 : m_finish->sizeHint().width() + spacing;
    const QString date = full.section(u' ', 0, 0);
    // With controls of 328, a whole date of 200, a short one of 110 and a finish label of 92 px,
    // 620 px hold everything, 528 to 619 send the finish label down, 438 to 527 also shorten the
    // date, and less than 438 moves the badge down too.
    const bool wholeDate = controls + dateWidth(full) <= available;
    const bool finishBeside = wholeDate && controls + dateWidth(full) + finish <= available;
    // Narrower still, the badge joins the second row rather than the date being cut.
    const bool badgeBeside = controls + dateWidth(date) <= available;
    const QString shown = wholeDate ? full : date;
    if (m_date->text() != shown) {
        m_date->setText(shown);
    }
    m_date->setToolTip(wholeDate ? QString() : full);
    // indexOf is -1 for a widget outside the layout, so a widget moves just when its wanted row
    // differs from the present one. The badge is settled first because the finish label is placed
    // by it.
    if (badgeBeside != (m_top->indexOf(m_badge) >= 0)) {
        if (badgeBeside) {
            m_below->removeWidget(m_badge);
            m_top->insertWidget(m_top->indexOf(m_date) + 2, m_badge); // after the date's gap
        } else {
            m_top->removeWidget(m_badge);
            m_below->insertWidget(0, m_badge);
        }
    }
    if (finishBeside != (m_top->indexOf(m_finish) >= 0)) {
        if (finishBeside) {
            m_below->removeWidget(m_finish);
            // The finish label comes up when the whole date fits, and then the badge is in this
            // row too, so its index is valid.
            m_top->insertWidget(m_top->indexOf(m_badge) + 2, m_finish);
        } else {
            m_top->removeWidget(m_finish);
            // Index 1, after a badge in this row; with the badge in the first row indexOf gives -1
            // and the label goes to index 0.
            m_below->insertWidget(m_below->indexOf(m_badge) + 1, m_finish);
        }
    }
}

void TodayHeader::refresh()
{
    // The text shown is fitWidth's: the whole date or the short one.
    m_date->setAccessibleName(m_dates.displayDate());
    fitWidth();
    QColor background = Qt::transparent;
    // Any day other than yesterday and tomorrow, today included, keeps the transparent pill.
    if (m_dates.isViewingYesterday()) {
        background = themeColor(u"--color-blue-light");
    } else if (m_dates.isViewingTomorrow()) {
        background = themeColor(u"--color-red-light");
    }
    m_date->setPillColor(background);
    const qint64 day = m_tally.getPomoCountByDate(m_dates.appDateKey());
    const qint64 all = m_tally.globalRealPomo();
    m_badge->setCounts(day, all);
    m_badge->setAccessibleName(tr("今日番茄 %1，累计 %2").arg(day).arg(all));
}

// The popup is built once and reused, but its selected date is set anew at each opening. Clicking
// a day gives clicked, Enter on the keyboard gives activated; both end in chooseDate.
void TodayHeader::openCalendar()
{
    if (!m_calendarPopup) {
        m_calendarPopup = new QWidget(this, Qt::Popup);
        auto* layout = new QVBoxLayout(m_calendarPopup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_calendarPopup);
        m_calendar->setGridVisible(false);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::activated, this, &TodayHeader::chooseDate);
        connect(m_calendar, &QCalendarWidget::clicked, this, &TodayHeader::chooseDate);
    }
    m_calendar->setSelectedDate(QDate::fromString(m_dates.appDateKey(), Qt::ISODate));
    // Sized before it is placed, since the position needs its width: a field at x 500, 120 px
    // wide, and a popup of 300 px give x = 500 + 120 - 300 = 320, so the right edges meet.
    m_calendarPopup->adjustSize();
    const QPoint below = m_field->mapToGlobal(QPoint(0, m_field->height() + 2));
    m_calendarPopup->move(below.x() + m_field->width() - m_calendarPopup->width(), below.y());
    m_calendarPopup->show();
    m_calendar->setFocus();
}

// Sends the same ISO form that the date field sends; a half-typed date is dropped.
void TodayHeader::chooseDate(const QDate& date)
{
    if (m_calendarPopup) {
        m_calendarPopup->hide();
    }
    m_field->clear();
    Q_EMIT navigate(date.toString(Qt::ISODate));
}

} // namespace hourbloom::ui
