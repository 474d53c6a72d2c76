/*
 * Holds the calendar subscriptions and the parsed copy of each one's text, and answers which
 * events fall into a stretch of time. A change to the list is made in memory, saved, and undone
 * when saving fails. Fetched texts go through IcsCalendar::parse to applyCopy; kept ones go
 * through readCopies, parseCopies and applyLoaded, which start only when loadCopies or
 * loadCopiesAside is called. Worker threads do nothing but parse: m_subscriptions, m_copies and
 * the key-value store are used on the store's own thread, to which results return as queued calls.
 */
#include "core/calendar/CalendarStore.h"

#include "core/calendar/IcsCalendar.h"
#include "core/common/CheckedNumber.h"
#include "core/common/IdSource.h"
#include "core/store/JsonStorage.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <system_error>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcCalendars, "hourbloom.calendars")

const QString CalendarStore::subscriptionsKey = QStringLiteral("calendarSubscriptions");

namespace {

// Colours new calendars take in turn (stored values, as a user could pick them).
constexpr const char* palette[] = {"#2f80ed", "#27ae60", "#eb5757",
                                   "#9b51e0", "#f2994a", "#56ccf2"};

// Members that are missing or of the wrong type fall back to a default instead of failing the
// entry: id 0, empty texts, and enabled, so a calendar without that member is on.
CalendarSubscription fromJson(const QJsonObject& object)
{
    CalendarSubscription subscription;
    subscription.stored = object;
    subscription.id =
        checked::integer(object.value(QLatin1String("id")), 0, checked::maxExact).value_or(0);
    subscription.name = object.value(QLatin1String("name")).toString();
    subscription.color = object.value(QLatin1String("color")).toString();
    subscription.enabled = object.value(QLatin1String("enabled")).toBool(true);
    subscription.kind = object.value(QLatin1String("kind")).toString();
    subscription.source = object.value(QLatin1String("source")).toString();
    return subscription;
}

QJsonObject toJson(const CalendarSubscription& subscription)
{
    // Starting from the object as it was read is what carries unknown members through a save; the
    // known ones then overwrite their old values.
    QJsonObject object = subscription.stored;
    // A double holds whole numbers exactly up to 2^53, far above ids counted up one by one.
    object.insert(QLatin1String("id"), double(subscription.id));
    object.insert(QLatin1String("name"), subscription.name);
    object.insert(QLatin1String("color"), subscription.color);
    object.insert(QLatin1String("enabled"), subscription.enabled);
    object.insert(QLatin1String("kind"), subscription.kind);
    object.insert(QLatin1String("source"), subscription.source);
    return object;
}

// An https:// address with a host, or a full path of a local file.
std::optional<QString> checkedSource(const QString& source, QString* error)
{
    // Paths are tested first, since a Windows path such as C:/a.ics would otherwise parse as an
    // address with the scheme "c". Whether the file exists is not asked.
    if (QDir::isAbsolutePath(source)) {
        return QDir::cleanPath(source);
    }
    const QUrl url(source, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()) {
        return url.toString(QUrl::FullyEncoded);
    }
    // Both branches refuse the source; the test only picks the message that tells more.
    if (url.isValid() && (url.scheme() == u"http" || url.scheme() == u"webcal")) {
        *error = QStringLiteral("calendars are fetched over https:// only, not %1").arg(source);
    } else {
        *error =
            QStringLiteral("%1 is neither an https:// address nor a full file path").arg(source);
    }
    return std::nullopt;
}

} // namespace

// Built from the id, so id 7 has its text under "calendarCopy_7".
QString CalendarStore::copyKey(qint64 id)
{
    return QStringLiteral("calendarCopy_%1").arg(id);
}

CalendarStore::CalendarStore(KeyValueStore& store, IdSource& ids, QObject* parent)
    : QObject(parent), m_store(store), m_ids(ids)
{
    const QJsonArray stored = loadCalendarSubscriptions(store);
    for (const QJsonValue& value : stored) {
        const CalendarSubscription subscription = fromJson(value.toObject());
        // Id 0 means the stored one was missing or unusable, and there is nothing to reserve. The
        // others are reported to the id source because `add` draws new ids from it.
        if (subscription.id > 0) {
            m_ids.reserveUpTo(subscription.id);
        }
        m_subscriptions.append(subscription);
    }
}

CalendarStore::~CalendarStore()
{
    // Destroying a std::thread that is still joinable ends the program, and the workers use
    // `this`, so both kinds are waited for. A long parse therefore delays the destructor. Results
    // queued but not yet delivered are dropped with the object.
    if (m_loader.joinable()) {
        m_loader.join();
    }
    for (auto& [ticket, parser] : m_parsers) {
        parser.join();
    }
}

// Compares exactly, upper and lower case included, and returns a copy: changing it does not change
// the store.
std::optional<CalendarSubscription> CalendarStore::byName(const QString& name) const
{
    for (const CalendarSubscription& subscription : m_subscriptions) {
        if (subscription.name == name) {
            return subscription;
        }
    }
    return std::nullopt;
}

std::optional<CalendarSubscription> CalendarStore::add(const QString& source, const QString& name,
                                                       QString* error)
{
    // Trimmed before the comparison, so " Work " clashes with "Work".
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        *error = QStringLiteral("a calendar needs a name");
        return std::nullopt;
    }
    if (byName(trimmed)) {
        *error = QStringLiteral("there is a calendar named \"%1\" already").arg(trimmed);
        return std::nullopt;
    }
    const std::optional<QString> checked = checkedSource(source.trimmed(), error);
    if (!checked) {
        return std::nullopt;
    }
    CalendarSubscription subscription;
    // An id is drawn only once the name and the source have passed.
    subscription.id = m_ids.next();
    subscription.name = trimmed;
    // The number of calendars picks the colour: the first gets palette[0], and the seventh, with
    // six before it, gets 6 % 6 = 0 and starts over.
    subscription.color =
        QString::fromLatin1(palette[m_subscriptions.size() % (sizeof palette / sizeof palette[0])]);
    subscription.kind = QStringLiteral("ics");
    subscription.source = *checked;
    m_subscriptions.append(subscription);
    // `save` writes the list as it stands in memory, so the entry has to be in it beforehand and
    // is taken out again on failure.
    if (!save(error)) {
        m_subscriptions.removeLast();
        return std::nullopt;
    }
    Q_EMIT changed();
    return subscription;
}

bool CalendarStore::remove(const QString& name, QString* error)
{
    const auto found =
        std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                     [&name](const CalendarSubscription& s) { return s.name == name; });
    if (found == m_subscriptions.end()) {
        *error = QStringLiteral("there is no calendar named \"%1\"").arg(name);
        return false;
    }
    // Copied because erasing invalidates `found`, while the id is needed below and the whole entry
    // if saving fails.
    const CalendarSubscription removed = *found;
    m_subscriptions.erase(found);
    // The list is saved before the copy is deleted, so a failed save leaves the calendar with its
    // text.
    if (!save(error)) {
        m_subscriptions.append(removed);
        return false;
    }
    // The copy goes with it; one left behind is only unused text.
    if (const StoreResult gone = m_store.remove(copyKey(removed.id)); !gone) {
        qCWarning(lcCalendars).noquote() << "The copy of a removed calendar stays:" << gone.error;
    }
    m_copies.remove(removed.id);
    Q_EMIT changed();
    return true;
}

// An unknown id, or a calendar already in the wanted state, counts as success without a save or a
// signal. The parsed copy is left alone, so switching a calendar on again shows its meetings
// without a new fetch.
bool CalendarStore::setEnabled(qint64 id, bool enabled, QString* error)
{
    for (CalendarSubscription& subscription : m_subscriptions) {
        if (subscription.id != id || subscription.enabled == enabled) {
            continue;
        }
        subscription.enabled = enabled;
        if (!save(error)) {
            // The old value is certain to be the opposite, since the loop passes over entries that
            // already match.
            subscription.enabled = !enabled;
            return false;
        }
        Q_EMIT changed();
        return true;
    }
    return true;
}

bool CalendarStore::setColor(qint64 id, const QString& color, QString* error)
{
    static const QRegularExpression rgb(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!rgb.match(color).hasMatch()) {
        *error = QStringLiteral("a calendar's colour is written #rrggbb, not %1").arg(color);
        return false;
    }
    for (CalendarSubscription& subscription : m_subscriptions) {
        if (subscription.id != id || subscription.color == color) {
            continue;
        }
        // Kept in lower case, "#2F80ED" as "#2f80ed"; the exchange hands back the former colour
        // for the undo.
        const QString before = std::exchange(subscription.color, color.toLower());
        if (!save(error)) {
            subscription.color = before;
            return false;
        }
        Q_EMIT changed();
    }
    return true;
}

// Does all the work on the calling thread and replaces copies already in memory, unlike the
// variant below.
void CalendarStore::loadCopies()
{
    QList<Loaded> loaded = readCopies();
    parseCopies(loaded);
    applyLoaded(loaded, false);
}

void CalendarStore::loadCopiesAside()
{
    // The thread stays joinable until applyLoaded joins it, so a second call while a load is under
    // way does nothing.
    if (m_loader.joinable()) {
        return;
    }
    // The key-value store is read here, before the thread starts, so the worker touches nothing
    // but its own list.
    QList<Loaded> loaded = readCopies();
    try {
        m_loader = std::thread([this, loaded]() mutable {
            parseCopies(loaded);
            // Dropped when the store is gone before it is delivered.
            QMetaObject::invokeMethod(
                this, [this, loaded] { applyLoaded(loaded, true); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // No thread could be started, so the texts are parsed here. The lambda captured a copy of
        // `loaded`, which leaves this one whole.
        parseCopies(loaded);
        applyLoaded(loaded, true);
    }
}

// The kept texts, read on the store's thread.
QList<CalendarStore::Loaded> CalendarStore::readCopies() const
{
    QList<Loaded> copies;
    for (const CalendarSubscription& subscription : m_subscriptions) {
        const QJsonObject copy =
            loadJson(m_store, copyKey(subscription.id), QJsonObject()).toObject();
        const QString text = copy.value(QLatin1String("text")).toString();
        // A calendar without a kept text gets no entry, and so no failure either.
        if (text.isEmpty()) {
            continue;
        }
        Loaded loaded;
        loaded.id = subscription.id;
        loaded.etag = copy.value(QLatin1String("etag")).toString();
        loaded.fetchedAtMs =
            checked::integer(copy.value(QLatin1String("fetchedAt")), 0, checked::maxExact)
                .value_or(0);
        loaded.text = text.toUtf8();
        copies.append(loaded);
    }
    return copies;
}

// Static and confined to the list it is given, which lets it run on the worker. Each entry leaves
// with either a calendar or a failure.
void CalendarStore::parseCopies(QList<Loaded>& copies)
{
    for (Loaded& copy : copies) {
        QString error;
        std::optional<IcsCalendar> calendar = IcsCalendar::parse(copy.text, &error);
        // The text has served its purpose; dropping it now keeps large texts from waiting in
        // memory until delivery.
        copy.text.clear();
        if (calendar) {
            copy.calendar = std::make_shared<IcsCalendar>(std::move(*calendar));
        } else {
            copy.failure = QStringLiteral("the kept copy could not be read: %1").arg(error);
        }
    }
}

void CalendarStore::applyLoaded(const QList<Loaded>& loaded, bool newerWins)
{
    // When called from the queue this returns almost at once, as queuing the call was the thread's
    // last act. It also frees m_loader for another load.
    if (m_loader.joinable()) {
        m_loader.join();
    }
    for (const Loaded& copy : loaded) {
        Copy& kept = m_copies[copy.id];
        // Only a calendar already present wins; an entry that holds nothing but a failure is
        // filled from the kept copy.
        if (newerWins && kept.calendar) {
            continue; // fetched while the copy was being read
        }
        kept.calendar = copy.calendar;
        kept.etag = copy.etag;
        kept.fetchedAtMs = copy.fetchedAtMs;
        kept.failure = copy.failure;
    }
    // Both signals go out even when nothing was loaded, so whoever waits for the end of loading
    // hears of it.
    Q_EMIT changed();
    Q_EMIT copiesLoaded();
}

bool CalendarStore::keepCopy(qint64 id, const QByteArray& text, const QString& etag,
                             qint64 fetchedAtMs)
{
    QString error;
    std::optional<IcsCalendar> calendar = IcsCalendar::parse(text, &error);
    // Tells whether the text could be read, not whether it was stored: applyCopy only logs a
    // failed write.
    const bool kept = calendar.has_value();
    applyCopy(id, std::move(calendar), error, text, etag, fetchedAtMs);
    return kept;
}

void CalendarStore::keepCopyAside(qint64 id, QByteArray text, QString etag, qint64 fetchedAtMs)
{
    // Threads are filed by ticket rather than by calendar id, because two texts of one calendar
    // may be in work at the same time.
    const quint64 ticket = ++m_tickets;
    const auto deliver = [this, ticket, id, etag, fetchedAtMs](std::optional<IcsCalendar> calendar,
                                                               const QString& error,
                                                               const QByteArray& read) {
        // The thread that queued this call is at its end, so the join is short. The entry must go,
        // or finished threads would pile up until the destructor.
        if (const auto parser = m_parsers.find(ticket); parser != m_parsers.end()) {
            parser->second.join();
            m_parsers.erase(parser);
        }
        const bool kept = calendar.has_value();
        applyCopy(id, std::move(calendar), error, read, etag, fetchedAtMs);
        Q_EMIT copyKept(id, kept);
    };
    try {
        m_parsers.emplace(ticket, std::thread([this, deliver, text = std::move(text)] {
                              QString error;
                              // Behind a shared pointer, so that copying the queued call copies a
                              // pointer; the calendar itself is moved out on delivery.
                              auto calendar = std::make_shared<std::optional<IcsCalendar>>(
                                  IcsCalendar::parse(text, &error));
                              // Delivered on the store's thread; the store waits for this
                              // thread before it goes, so it is there to receive it.
                              QMetaObject::invokeMethod(
                                  this,
                                  [deliver, calendar, error, text] {
                                      deliver(std::move(*calendar), error, text);
                                  },
                                  Qt::QueuedConnection);
                          }));
    } catch (const std::system_error&) {
        QString error;
        deliver(IcsCalendar::parse(text, &error), error, text);
    }
}

void CalendarStore::applyCopy(qint64 id, std::optional<IcsCalendar> calendar, const QString& error,
                              const QByteArray& text, const QString& etag, qint64 fetchedAtMs)
{
    // Leaving here keeps the former calendar together with its etag, so etagOf still describes the
    // text that is shown.
    if (!calendar) {
        setFailure(id, QStringLiteral("the calendar could not be read: %1").arg(error));
        return;
    }
    // The member names are the ones readCopies looks for.
    const QJsonObject copy{{QLatin1String("text"), QString::fromUtf8(text)},
                           {QLatin1String("etag"), etag},
                           {QLatin1String("fetchedAt"), double(fetchedAtMs)}};
    if (const StoreResult saved = saveJson(m_store, copyKey(id), copy); !saved) {
        // Shown all the same; only the next start lacks it.
        qCCritical(lcCalendars).noquote() << "Failed to keep a calendar's copy:" << saved.error;
    }
    Copy& kept = m_copies[id];
    kept.calendar = std::make_shared<IcsCalendar>(std::move(*calendar));
    kept.etag = etag;
    kept.fetchedAtMs = fetchedAtMs;
    kept.failure.clear();
    Q_EMIT changed();
}

QString CalendarStore::etagOf(qint64 id) const
{
    // An unknown id gives a default Copy, hence an empty etag, and adds no entry to the hash.
    return m_copies.value(id).etag;
}

void CalendarStore::setFailure(qint64 id, const QString& reason)
{
    // Creates the entry when the id has none; its calendar is then null, which eventsBetween
    // checks for.
    QString& failure = m_copies[id].failure;
    // A calendar failing the same way at every refresh is logged and signalled once, until the
    // reason changes or is cleared.
    if (failure == reason) {
        return;
    }
    failure = reason;
    if (!reason.isEmpty()) {
        qCWarning(lcCalendars).noquote() << "Calendar" << id << reason;
    }
    Q_EMIT changed();
}

QString CalendarStore::failureOf(qint64 id) const
{
    return m_copies.value(id).failure;
}

QList<SubscribedEvent> CalendarStore::eventsBetween(qint64 fromMs, qint64 toMs) const
{
    QList<SubscribedEvent> events;
    for (const CalendarSubscription& subscription : m_subscriptions) {
        const auto copy = m_copies.constFind(subscription.id);
        // Passes over calendars that are off, that have no copy yet, or that have only a failure.
        if (!subscription.enabled || copy == m_copies.cend() || !copy->calendar) {
            continue;
        }
        for (const CalendarEvent& event : copy->calendar->eventsBetween(fromMs, toMs)) {
            events.append({event, subscription.id, subscription.name, subscription.color});
        }
    }
    // Each calendar's events come sorted, but not across calendars. The stable sort leaves
    // meetings with the same start in the order of the subscriptions.
    std::stable_sort(events.begin(), events.end(),
                     [](const SubscribedEvent& a, const SubscribedEvent& b) {
                         return a.event.startMs < b.event.startMs;
                     });
    return events;
}

// Writes the whole list each time. Callers change m_subscriptions first and must undo that when
// this returns false.
bool CalendarStore::save(QString* error)
{
    QJsonArray list;
    for (const CalendarSubscription& subscription : std::as_const(m_subscriptions)) {
        list.append(toJson(subscription));
    }
    if (const StoreResult saved = saveCalendarSubscriptions(m_store, list); !saved) {
        *error = saved.error;
        return false;
    }
    return true;
}

} // namespace hourbloom
