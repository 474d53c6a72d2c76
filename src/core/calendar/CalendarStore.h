#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/IcsCalendar.h"
#include "core/store/KeyValueStore.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace hourbloom {

class IdSource;

// A calendar the day's plan reads, kept under "calendarSubscriptions": an
// https:// address or a local .ics file, with its name and colour.
struct CalendarSubscription
{
    qint64 id = 0;
    QString name;
    QString color;
    bool enabled = true;
    QString kind;   // "ics"
    QString source; // the address or the file's full path
    // Members this version does not read, written back as they were.
    QJsonObject stored;
};

// One meeting of a subscribed calendar, with the calendar it comes from.
struct SubscribedEvent
{
    CalendarEvent event;
    qint64 calendarId = 0;
    QString calendarName;
    QString color;
};

// The owner of "calendarSubscriptions" and of the last good copy of each
// calendar ("calendarCopy_<id>"), so a start without the network still
// shows the day's meetings. A failed refresh is told and never empties what
// was shown.
class CalendarStore final : public QObject
{
    Q_OBJECT

public:
    static const QString subscriptionsKey;
    static QString copyKey(qint64 id);

    CalendarStore(KeyValueStore& store, IdSource& ids, QObject* parent = nullptr);
    ~CalendarStore() override;

    const QList<CalendarSubscription>& subscriptions() const { return m_subscriptions; }
    std::optional<CalendarSubscription> byName(const QString& name) const;

    // A new subscription; nothing, with the reason, for a name already used
    // or a source that is neither an https:// address nor a full file path.
    std::optional<CalendarSubscription> add(const QString& source, const QString& name,
                                            QString* error);
    bool remove(const QString& name, QString* error);
    // On or off: an off calendar is kept, and its meetings are not shown.
    bool setEnabled(qint64 id, bool enabled, QString* error);
    // A colour as "#rrggbb"; anything else is refused with the reason.
    bool setColor(qint64 id, const QString& color, QString* error);
    // "立即刷新": whoever refreshes the calendars is asked to, now.
    void requestRefresh() { Q_EMIT refreshRequested(); }

    // Reads the last good copies kept, all at once.
    void loadCopies();
    // The same with the reading of the texts on a thread of its own; the
    // calendars show when it is done (`changed`). A copy fetched meanwhile wins.
    void loadCopiesAside();
    // A fetched text: kept and shown when it reads as a calendar, else told
    // as the calendar's failure while the copy before stays.
    bool keepCopy(qint64 id, const QByteArray& text, const QString& etag, qint64 fetchedAtMs);
    // The same with the text read on a thread of its own, as a fetched
    // calendar of years is; `copyKept` tells when it is done.
    void keepCopyAside(qint64 id, QByteArray text, QString etag, qint64 fetchedAtMs);
    QString etagOf(qint64 id) const;
    // Empty when the calendar answered again.
    void setFailure(qint64 id, const QString& reason);
    QString failureOf(qint64 id) const;

    // The enabled calendars' events overlapping [fromMs, toMs), by start.
    QList<SubscribedEvent> eventsBetween(qint64 fromMs, qint64 toMs) const;

Q_SIGNALS:
    void changed();
    // The kept copies were read (after `loadCopies` or `loadCopiesAside`).
    void copiesLoaded();
    void refreshRequested();
    // A copy given to `keepCopyAside` was kept, or told as the calendar's failure.
    void copyKept(qint64 id, bool kept);

private:
    struct Copy
    {
        std::shared_ptr<IcsCalendar> calendar;
        QString etag;
        qint64 fetchedAtMs = 0;
        QString failure;
    };

    bool save(QString* error);
    struct Loaded
    {
        qint64 id = 0;
        std::shared_ptr<IcsCalendar> calendar;
        QString etag;
        qint64 fetchedAtMs = 0;
        QString failure;
        QByteArray text; // until it is read
    };
    QList<Loaded> readCopies() const;
    static void parseCopies(QList<Loaded>& copies);
    void applyLoaded(const QList<Loaded>& loaded, bool newerWins);

    KeyValueStore& m_store;
    IdSource& m_ids;
    QList<CalendarSubscription> m_subscriptions;
    QHash<qint64, Copy> m_copies;
    void applyCopy(qint64 id, std::optional<IcsCalendar> calendar, const QString& error,
                   const QByteArray& text, const QString& etag, qint64 fetchedAtMs);

    std::thread m_loader;
    // Texts being read aside, by ticket; each is joined when its result is in.
    std::map<quint64, std::thread> m_parsers;
    quint64 m_tickets = 0;
};

} // namespace hourbloom
