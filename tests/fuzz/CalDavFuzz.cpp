// libFuzzer target: any bytes as a CalDAV server's answer are read or
// refused, and what is read becomes one calendar or a reason.
#include "core/calendar/CalDavQuery.h"
#include "core/calendar/IcsCalendar.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const hourbloom::caldav::Answer answer = hourbloom::caldav::readMultistatus(
        QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!answer.error.isEmpty()) {
        if (!answer.calendars.isEmpty()) {
            __builtin_trap(); // a refused answer gives nothing
        }
        return 0;
    }
    QString error;
    const QByteArray text = hourbloom::caldav::merged(answer.calendars, &error);
    if (text.isEmpty() == error.isEmpty()) {
        __builtin_trap(); // either a calendar or a reason
    }
    if (!text.isEmpty() && !hourbloom::IcsCalendar::parse(text, &error)) {
        __builtin_trap(); // what was merged reads again
    }
    return 0;
}
