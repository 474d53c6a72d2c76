// libFuzzer target: any bytes as a calendar are read or refused, and a read
// one answers for a stretch of days with events inside its bounds.
#include "core/calendar/IcsCalendar.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const std::optional<hourbloom::IcsCalendar> calendar = hourbloom::IcsCalendar::parse(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (!calendar) {
        if (error.isEmpty()) {
            __builtin_trap(); // a refusal always says why
        }
        return 0;
    }
    // A week of 2026, as the window would ask for it.
    const qint64 from = 1'780'000'000'000;
    const qint64 to = from + 7LL * 24 * 60 * 60 * 1000;
    for (const hourbloom::CalendarEvent& event : calendar->eventsBetween(from, to)) {
        if (event.startMs >= to || event.endMs < event.startMs) {
            __builtin_trap();
        }
    }
    return 0;
}
