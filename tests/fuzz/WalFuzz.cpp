// libFuzzer target: any bytes as a write-ahead log are read frame by frame
// within their length, and what the scan says about them holds together.
#include "core/store/WalFrames.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer log(&bytes);
    log.open(QIODevice::ReadOnly);
    const hourbloom::wal::Scan scan = hourbloom::wal::scan(log);
    // Each frame is a page and its header, at least 512 + 24 bytes.
    const bool inside = scan.frames == 0 || 32 + scan.frames * (512 + 24) <= qint64(size);
    const bool counted = scan.valid <= scan.frames && scan.commits <= scan.valid &&
                         scan.lostCommits <= scan.frames - scan.valid;
    // Nothing is lost while every frame passes, and a log without a header loses everything.
    const bool whole = !(scan.header && scan.valid == scan.frames && scan.dropsCommits());
    const bool headless = scan.header || (scan.valid == 0 && scan.commits == 0);
    if (!inside || !counted || !whole || !headless) {
        __builtin_trap();
    }
    return 0;
}
