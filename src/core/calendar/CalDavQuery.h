#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// A CalDAV calendar read for the days shown: the REPORT calendar-query a
// server is asked (RFC 4791), and its multistatus answer made one calendar.
namespace hourbloom::caldav {

// The query for the events overlapping [fromMs, toMs), with their data.
QByteArray calendarQuery(qint64 fromMs, qint64 toMs);

struct Answer
{
    QList<QByteArray> calendars; // each response's calendar-data
    QString error;               // set when the answer is no multistatus
};
// Reads a multistatus; responses without calendar data are passed over.
Answer readMultistatus(QByteArrayView xml);

// The calendars of the responses as one (their events and zones, each zone
// once); nothing, with the reason, when one of them is no calendar.
QByteArray merged(const QList<QByteArray>& calendars, QString* error);

} // namespace hourbloom::caldav
