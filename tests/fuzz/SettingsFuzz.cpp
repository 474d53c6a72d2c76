// libFuzzer target: any stored text as the settings record is read into a
// complete record or kept aside, and every reading of it is usable.
#include "FuzzQuiet.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietLog();
    static const hourbloom::ManualClock clock(1'765'800'000'000);
    QString error;
    auto store = hourbloom::KeyValueStore::open(QStringLiteral(":memory:"), clock, &error);
    if (!store) {
        __builtin_trap();
    }
    (void)store->setUtf8(hourbloom::StorageKeys::GLOBAL_SETTINGS,
                         QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    hourbloom::SettingsStore settings(*store);
    const hourbloom::Settings read = settings.settings();
    for (const std::optional<double> minutes : {read.workDuration(), read.breakDuration()}) {
        if (minutes && (!std::isfinite(*minutes) || *minutes < 0)) {
            __builtin_trap();
        }
    }
    (void)read.checkForUpdate();
    (void)read.desktopNotifications();
    (void)read.language();
    (void)read.theme();
    return 0;
}
