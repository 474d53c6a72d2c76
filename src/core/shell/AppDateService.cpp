/*
 * Holds two day starts in milliseconds, the day on show and the real day, which begin equal.
 * Navigation moves only the first and checkRollOver() only the second, so after midnight the view
 * stays on the old day until someone navigates. Each signal goes out after its field is updated,
 * and not at all when the day is the same.
 */
#include "core/shell/AppDateService.h"

#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"

#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcDates, "hourbloom.dates")

AppDateService::AppDateService(const Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_app(dates::getDayStart(clock)), m_system(m_app)
{
}

QString AppDateService::appDateKey() const
{
    return dates::formatAnyDate(m_app);
}

int AppDateService::weekNumber(qint64 dayStart)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(dayStart).date();
    QDate firstMonday(date.year(), 1, 1);
    while (firstMonday.dayOfWeek() != Qt::Monday) {
        firstMonday = firstMonday.addDays(1);
    }
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    // Both dates are Mondays, so the distance is in whole weeks. For 14 December 2026 the first
    // Monday is 5 January, 343 days back: 49 weeks, so week 50. For 1 January 2026 the distance is
    // -7, and (-7 - 6) / 7 truncates to -1, so week 0.
    const qint64 days = firstMonday.daysTo(monday);
    // Days before the first Monday are in week 0.
    return int(days >= 0 ? days / 7 : (days - 6) / 7) + 1;
}

QString AppDateService::displayDate() const
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(m_app).date();
    // The C locale keeps the weekday in English whatever the user's language.
    const QString weekday = QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat);
    return QStringLiteral("%1 %2 w%3").arg(appDateKey(), weekday).arg(weekNumber(m_app));
}

void AppDateService::navigateDate(const QString& where)
{
    if (where == u"prev") {
        navigateToDay(dates::addDaysToDayStart(m_app, -1));
    } else if (where == u"next") {
        navigateToDay(dates::addDaysToDayStart(m_app, 1));
    } else if (where == u"today") {
        navigateToDay(m_system);
    } else {
        // Text that yields no valid date leaves the day on show as it was.
        const QDate date = QDate::fromString(dates::formatAnyDate(QStringView(where)), Qt::ISODate);
        if (date.isValid()) {
            navigateToDay(date.startOfDay().toMSecsSinceEpoch());
        }
    }
}

void AppDateService::navigateToDay(qint64 timestamp)
{
    // Any moment of the day will do, as it is cut to the day's start before the comparison.
    const qint64 day = dates::getDayStart(timestamp);
    if (day == m_app) {
        return;
    }
    m_app = day;
    Q_EMIT appDateChanged();
}

bool AppDateService::checkRollOver()
{
    const qint64 today = dates::getDayStart(m_clock);
    if (today == m_system) {
        return false;
    }
    qCInfo(lcDates).noquote() << QStringLiteral("[SYSTEM] 检测到真实日期变更。新日期: ") +
                                     dates::formatAnyDate(today);
    m_system = today;
    Q_EMIT systemDayChanged(today);
    return true;
}

} // namespace hourbloom
