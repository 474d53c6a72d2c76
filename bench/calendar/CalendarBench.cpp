// A calendar of ten years: 10,000 events, a tenth of them weekly meetings
// with exceptions, moved and cancelled instances, in a zone of its own.
//   - the first load of its text (done off the window's thread): at most 300 ms;
//   - a day's events once loaded, as the day on show changes: at most 5 ms.

#include "Timing.h"
#include "core/calendar/IcsCalendar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <cstdio>

using namespace hourbloom;

namespace {

constexpr int eventCount = 10'000;
constexpr int seriesCount = 1'000;

QByteArray tenYears()
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                      "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                      "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
                      "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                      "END:VTIMEZONE\r\n";
    QRandomGenerator random(42);
    const QDate first(2020, 1, 6);
    for (int i = 0; i < eventCount; ++i) {
        const QDate day = first.addDays(random.bounded(3650));
        const int hour = 8 + random.bounded(9);
        const QByteArray start =
            day.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
            QString::asprintf("T%02d%02d00", hour, int(random.bounded(4)) * 15).toLatin1();
        QByteArray event = "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) +
                           "\r\nSUMMARY:Meeting " + QByteArray::number(i) +
                           "\r\nDTSTART;TZID=Europe/Berlin:" + start + "\r\nDURATION:PT45M\r\n";
        if (i < seriesCount) {
            // Weekly for a year or two, with a week left out.
            event += "RRULE:FREQ=WEEKLY;COUNT=" + QByteArray::number(52 + random.bounded(52)) +
                     "\r\nEXDATE;TZID=Europe/Berlin:" +
                     day.addDays(14).toString(QStringLiteral("yyyyMMdd")).toLatin1() +
                     start.mid(8) + "\r\n";
        }
        text += event + "END:VEVENT\r\n";
        if (i < seriesCount / 2) {
            // One instance moved to the next day.
            text += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) +
                    "\r\nSUMMARY:Meeting moved\r\nRECURRENCE-ID;TZID=Europe/Berlin:" +
                    day.addDays(7).toString(QStringLiteral("yyyyMMdd")).toLatin1() + start.mid(8) +
                    "\r\nDTSTART;TZID=Europe/Berlin:" +
                    day.addDays(8).toString(QStringLiteral("yyyyMMdd")).toLatin1() + start.mid(8) +
                    "\r\nDURATION:PT45M\r\nEND:VEVENT\r\n";
        }
    }
    return text + "END:VCALENDAR\r\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray text = tenYears();
    std::optional<IcsCalendar> calendar;
    const double loadMs = benchtiming::medianMs(5, [&](int) {
        QString error;
        calendar = IcsCalendar::parse(text, &error);
    });
    if (!calendar) {
        std::fprintf(stderr, "bench_calendar: the calendar did not read\n");
        return 1;
    }
    std::printf("calendar of %d events (%.1f MiB): first load %.1f ms (target at most 300: %s)\n",
                eventCount, double(text.size()) / 1024 / 1024, loadMs,
                benchtiming::verdict(loadMs <= 300));
    QRandomGenerator random(7);
    // The first day asked lays out the repeating events it reaches.
    const double firstDayMs = benchtiming::medianMs(1, [&](int) {
        const QDate day(2024, 6, 12);
        calendar->eventsBetween(day.startOfDay().toMSecsSinceEpoch(),
                                day.addDays(1).startOfDay().toMSecsSinceEpoch());
    });
    qsizetype shown = 0;
    const double dayMs = benchtiming::medianMs(200, [&](int) {
        const QDate day = QDate(2020, 1, 6).addDays(random.bounded(3650));
        shown += calendar
                     ->eventsBetween(day.startOfDay().toMSecsSinceEpoch(),
                                     day.addDays(1).startOfDay().toMSecsSinceEpoch())
                     .size();
    });
    std::printf("a day's events of it: %.3f ms, %.1f events a day (target at most 5: %s); the "
                "first day asked %.1f ms\n",
                dayMs, double(shown) / 200, benchtiming::verdict(dayMs <= 5), firstDayMs);
    return 0;
}
