/*
 * Builds the XML body of a CalDAV query, picks the calendar texts out of the multistatus that
 * answers it, and joins such texts into one VCALENDAR. The three functions share no state and do
 * no network work: the reply to calendarQuery's body is what readMultistatus takes, and its
 * calendars are what merged takes. Failures come back as text beside an empty result.
 */
#include "core/calendar/CalDavQuery.h"

#include <QDateTime>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <libical/ical.h>

namespace hourbloom::caldav {

namespace {

const QString dav = QStringLiteral("DAV:");
const QString caldavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// Whole seconds in UTC, so milliseconds are cut off: 1500 becomes 19700101T000001Z.
QString utcStamp(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddTHHmmssZ"));
}

} // namespace

QByteArray calendarQuery(qint64 fromMs, qint64 toMs)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    // Declared before the root is opened, so both prefixes land on the root element and serve
    // everything inside it.
    xml.writeNamespace(dav, QStringLiteral("D"));
    xml.writeNamespace(caldavNs, QStringLiteral("C"));
    xml.writeStartElement(caldavNs, QStringLiteral("calendar-query"));
    xml.writeStartElement(dav, QStringLiteral("prop"));
    xml.writeEmptyElement(dav, QStringLiteral("getetag"));
    xml.writeEmptyElement(caldavNs, QStringLiteral("calendar-data"));
    xml.writeEndElement();
    xml.writeStartElement(caldavNs, QStringLiteral("filter"));
    xml.writeStartElement(caldavNs, QStringLiteral("comp-filter"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
    xml.writeStartElement(caldavNs, QStringLiteral("comp-filter"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    // The empty element stays open for attributes until something else is written, so start and
    // end must follow directly.
    xml.writeEmptyElement(caldavNs, QStringLiteral("time-range"));
    xml.writeAttribute(QStringLiteral("start"), utcStamp(fromMs));
    xml.writeAttribute(QStringLiteral("end"), utcStamp(toMs));
    // Closes the four elements still open: both comp-filters, the filter and the query.
    xml.writeEndDocument();
    return body;
}

Answer readMultistatus(QByteArrayView bytes)
{
    Answer answer;
    if (bytes.trimmed().isEmpty()) {
        answer.error = QStringLiteral("the server's answer is empty");
        return answer;
    }
    QXmlStreamReader xml(bytes.toByteArray());
    bool rooted = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // The first element decides: an HTML login page, for one, stops here. Names are compared
        // by namespace, so the server may use whatever prefixes it likes.
        if (!rooted) {
            if (xml.namespaceUri() != dav || xml.name() != u"multistatus") {
                answer.error = QStringLiteral("the server's answer is no CalDAV multistatus");
                return answer;
            }
            rooted = true;
        } else if (xml.namespaceUri() == caldavNs && xml.name() == u"calendar-data") {
            const QString data = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!data.trimmed().isEmpty()) {
                answer.calendars.append(data.toUtf8());
            }
        }
    }
    if (xml.hasError()) {
        // An answer broken off halfway gives no calendars at all, so a partial list is not
        // mistaken for the whole.
        answer.calendars.clear();
        answer.error =
            QStringLiteral("the server's answer cannot be read: %1").arg(xml.errorString());
    } else if (!rooted) {
        answer.error = QStringLiteral("the server's answer holds nothing");
    }
    return answer;
}

// An empty list gives a VCALENDAR without events, not an empty array. `error` is written only on
// failure.
QByteArray merged(const QList<QByteArray>& calendars, QString* error)
{
    icalerror_set_errors_are_fatal(0);
    icalcomponent* root =
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Hourbloom//CalDAV//EN"), nullptr);
    QSet<QByteArray> zones;
    for (const QByteArray& text : calendars) {
        icalcomponent* one = icalparser_parse_string(text.constData());
        if (!one || icalcomponent_isa(one) != ICAL_VCALENDAR_COMPONENT) {
            if (one) {
                icalcomponent_free(one);
            }
            // The root owns the parts cloned so far, so this releases them too.
            icalcomponent_free(root);
            *error = QStringLiteral("the server sent calendar data that is no calendar");
            return {};
        }
        for (icalcomponent* part = icalcomponent_get_first_component(one, ICAL_ANY_COMPONENT); part;
             part = icalcomponent_get_next_component(one, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(part);
            if (kind == ICAL_VTIMEZONE_COMPONENT) {
                icalproperty* id = icalcomponent_get_first_property(part, ICAL_TZID_PROPERTY);
                // Zones without a TZID share the empty key, so the first of them is kept.
                const QByteArray tzid = id ? QByteArray(icalproperty_get_tzid(id)) : QByteArray();
                if (zones.contains(tzid)) {
                    continue;
                }
                zones.insert(tzid);
            } else if (kind != ICAL_VEVENT_COMPONENT) {
                continue;
            }
            // A clone, because `part` belongs to `one`, which is freed after this loop while the
            // root lives on.
            icalcomponent_add_component(root, icalcomponent_new_clone(part));
        }
        icalcomponent_free(one);
    }
    // This variant hands over a buffer the caller must free, hence the copy into `result` first.
    char* text = icalcomponent_as_ical_string_r(root);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(root);
    return result;
}

} // namespace hourbloom::caldav
