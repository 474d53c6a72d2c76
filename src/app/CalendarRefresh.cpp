/*
 * Brings the subscribed calendars up to date from local files or the network and hands their texts
 * to the CalendarStore. refreshNow puts an enabled subscription's id in m_inFlight, then passes it
 * to readFile or fetch. A failure or an unchanged calendar ends through done() directly, while a
 * text that was read stays in flight until the store reports copyKept. When the set empties,
 * finished is emitted. The timer runs only after start(), but a refresh the store requests works
 * before that too.
 */
#include "app/CalendarRefresh.h"

#include "app/Loopback.h"
#include "core/calendar/CalendarStore.h"
#include "core/calendar/IcsCalendar.h"
#include "core/common/Clock.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace hourbloom {

namespace {

QString tooLarge()
{
    return QStringLiteral("the calendar is larger than %1 MiB; nothing of it was read")
        .arg(IcsCalendar::maxBytes / 1024 / 1024);
}

} // namespace

CalendarRefresh::CalendarRefresh(CalendarStore& calendars, const Clock& clock, Options options,
                                 QObject* parent)
    : QObject(parent), m_calendars(calendars), m_clock(clock), m_options(options)
{
    m_every.setInterval(everyMinutes * 60'000);
    // A few seconds late is no matter; waking the machine for it would be.
    m_every.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_every, &QTimer::timeout, this, &CalendarRefresh::refreshNow);
    connect(&calendars, &CalendarStore::refreshRequested, this, &CalendarRefresh::refreshNow);
    // A fetched text is read aside; the calendar is done when it is kept.
    connect(&calendars, &CalendarStore::copyKept, this, [this](qint64 id) {
        if (m_inFlight.contains(id)) {
            done(id);
        }
    });
}

CalendarRefresh::~CalendarRefresh() = default;

void CalendarRefresh::start()
{
    // The timer first fires after a whole interval, so the first refresh is made by hand.
    refreshNow();
    m_every.start();
}

void CalendarRefresh::refreshNow()
{
    const QList<CalendarSubscription> subscriptions = m_calendars.subscriptions();
    for (const CalendarSubscription& subscription : subscriptions) {
        // A calendar still in flight is skipped, so a timer tick during a slow fetch does not
        // start a second one.
        if (!subscription.enabled || m_inFlight.contains(subscription.id)) {
            continue;
        }
        // Marked before the work starts, because readFile and fetch can call done() before they
        // return; an id inserted afterwards would stay in flight and be skipped from then on.
        m_inFlight.insert(subscription.id);
        if (subscription.source.startsWith(u'/')) {
            readFile(subscription);
        } else {
            fetch(subscription);
        }
    }
    // With no calendar enabled, done() is never reached, so the end is told here.
    if (m_inFlight.isEmpty()) {
        Q_EMIT finished();
    }
}

void CalendarRefresh::readFile(const CalendarSubscription& subscription)
{
    QFile file(subscription.source);
    if (!file.open(QIODevice::ReadOnly)) {
        m_calendars.setFailure(
            subscription.id, QStringLiteral("the file cannot be read: %1").arg(file.errorString()));
    } else if (file.size() > IcsCalendar::maxBytes) {
        m_calendars.setFailure(subscription.id, tooLarge());
    } else {
        // The read is capped too, as the file can grow after its size was checked. The id stays in
        // flight until copyKept.
        m_calendars.keepCopyAside(subscription.id, file.read(IcsCalendar::maxBytes), QString(),
                                  m_clock.nowMs());
        return;
    }
    done(subscription.id);
}

void CalendarRefresh::fetch(const CalendarSubscription& subscription)
{
    const QUrl url(subscription.source);
    const bool allowed = url.scheme() == u"https" || (m_options.allowLoopbackHttp &&
                                                      url.scheme() == u"http" && isLoopback(url));
    if (!url.isValid() || !allowed) {
        m_calendars.setFailure(subscription.id,
                               QStringLiteral("only https:// addresses are fetched"));
        done(subscription.id);
        return;
    }
    // Made at the first permitted fetch, so local files alone need no network manager; as a child
    // it goes with this object.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_options.timeoutMs));
    // Never from https:// to plain http://.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("Accept", "text/calendar");
    // With a known ETag the server can answer 304 without sending the calendar again.
    if (const QString etag = m_calendars.etagOf(subscription.id); !etag.isEmpty()) {
        request.setRawHeader("If-None-Match", etag.toUtf8());
    }
    QNetworkReply* reply = m_network->get(request);
    const qint64 id = subscription.id;
    const auto refuseLarge = [this, reply, id] {
        // A stated Content-Length refuses the download before its body arrives; a missing one
        // reads as 0, so the bytes received are checked as well.
        if (reply->isRunning() &&
            (reply->bytesAvailable() > IcsCalendar::maxBytes ||
             reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() >
                 IcsCalendar::maxBytes)) {
            // Set before abort(), which emits finished at once. An abort and a timeout both end in
            // OperationCanceledError, and only this property tells them apart, so the handler
            // tests it first.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, refuseLarge);
    connect(reply, &QNetworkReply::readyRead, this, refuseLarge);
    connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->property("tooLarge").toBool()) {
            m_calendars.setFailure(id, tooLarge());
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // Whole seconds: a timeout of 2500 ms is told as 2 s.
            m_calendars.setFailure(id, QStringLiteral("the server did not answer within %1 s")
                                           .arg(m_options.timeoutMs / 1000));
        } else if (reply->error() != QNetworkReply::NoError) {
            m_calendars.setFailure(id, reply->errorString());
        } else if (status == 304) {
            // The empty text stands for no failure, and the copy already kept is left alone.
            m_calendars.setFailure(id, QString()); // unchanged, and reachable
        } else {
            m_calendars.keepCopyAside(id, reply->readAll(),
                                      QString::fromUtf8(reply->rawHeader("ETag")), m_clock.nowMs());
            return; // done once it is read
        }
        done(id);
    });
}

void CalendarRefresh::done(qint64 id)
{
    m_inFlight.remove(id);
    if (m_inFlight.isEmpty()) {
        Q_EMIT finished();
    }
}

} // namespace hourbloom
