#include "app/ProcessEnd.h"

#include <cstdio>
#include <unistd.h>

// Present only when LeakSanitizer is linked in.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

namespace hourbloom {

void endProcess(int code)
{
    std::fflush(nullptr);
    if (&__lsan_do_leak_check != nullptr) {
        __lsan_do_leak_check();
    }
    ::_exit(code);
}

} // namespace hourbloom
