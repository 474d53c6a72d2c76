#pragma once

#include <QObject>
#include <QString>

namespace hourbloom {

class Clock;

// The day on show (the app date) kept apart from the real day, and the
// noticing of a new real day when the window is focused or shown.
class AppDateService final : public QObject
{
    Q_OBJECT

public:
    explicit AppDateService(const Clock& clock, QObject* parent = nullptr);

    qint64 appDateTimestamp() const { return m_app; }
    qint64 systemDateTimestamp() const { return m_system; }
    QString appDateKey() const;
    // "2026-12-14 Mon w50".
    QString displayDate() const;
    bool isViewingToday() const { return m_app == m_system; }
    bool isViewingYesterday() const { return m_app < m_system; }
    bool isViewingTomorrow() const { return m_app > m_system; }

    // "prev", "next", "today", or a date text ("2026-12-01").
    void navigateDate(const QString& where);
    void navigateToDay(qint64 timestamp);

    // Looks at the real day; a new one is announced once (the app date stays).
    bool checkRollOver();

    static int weekNumber(qint64 dayStart);

Q_SIGNALS:
    void appDateChanged();
    void systemDayChanged(qint64 newDay);

private:
    const Clock& m_clock;
    qint64 m_app;
    qint64 m_system;
};

} // namespace hourbloom
