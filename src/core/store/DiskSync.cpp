/*
 * Empties the file's own buffer first, then on Unix has the system write it to disk.
 */
#include "core/store/DiskSync.h"

#include <QFileDevice>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace hourbloom {

bool syncToDisk(QFileDevice& file)
{
    if (!file.flush()) {
        return false;
    }
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

} // namespace hourbloom
