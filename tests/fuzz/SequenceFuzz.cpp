// libFuzzer target: any text as a pomodoro sequence is read or refused.
#include "core/timer/SequenceText.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const hourbloom::sequence::Parsed parsed = hourbloom::sequence::parse(text, text.left(4));
    // Read steps are the allowed ones; a refusal holds none.
    if (!parsed.error.isEmpty() && !parsed.steps.isEmpty()) {
        __builtin_trap();
    }
    for (const hourbloom::sequence::Step& step : parsed.steps) {
        if (!step.work && step.minutes != 2 && step.minutes != 5 && step.minutes != 15 &&
            step.minutes != 30) {
            __builtin_trap();
        }
    }
    return 0;
}
