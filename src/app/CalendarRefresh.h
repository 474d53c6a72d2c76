#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>

class QNetworkAccessManager;

namespace hourbloom {

class CalendarStore;
class Clock;
struct CalendarSubscription;

// Brings the subscribed calendars up to date: at start (after the first
// frame), every 15 minutes, and when asked. Addresses are fetched over
// HTTPS only, asking for nothing when the calendar has not changed (ETag),
// with a time limit and a size limit; a failure is told on the calendar and
// leaves its last good copy shown.
class CalendarRefresh final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        qint64 timeoutMs = 20'000;
        // For tests against a server on this machine only.
        bool allowLoopbackHttp = false;
    };
    static constexpr int everyMinutes = 15;

    CalendarRefresh(CalendarStore& calendars, const Clock& clock, Options options,
                    QObject* parent = nullptr);
    ~CalendarRefresh() override;

    // Refreshes now, then every 15 minutes.
    void start();
    // "立即刷新": every enabled calendar not already being fetched.
    void refreshNow();

Q_SIGNALS:
    // Every calendar asked for has answered (or failed).
    void finished();

private:
    void readFile(const CalendarSubscription& subscription);
    void fetch(const CalendarSubscription& subscription);
    void done(qint64 id);

    CalendarStore& m_calendars;
    const Clock& m_clock;
    Options m_options;
    QTimer m_every;
    QNetworkAccessManager* m_network = nullptr; // made with the first address
    QSet<qint64> m_inFlight;
};

} // namespace hourbloom
