// libFuzzer target: any bytes as a WAV file are read within their bounds or refused.
#include "FuzzQuiet.h"
#include "core/timer/WavReader.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietLog();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    (void)hourbloom::WavReader::inspect(bytes, &error);
    auto reader = hourbloom::WavReader::open(bytes, &error);
    if (!reader) {
        return 0;
    }
    const int channels = reader->info().channels;
    if (channels < 1 || channels > 64) {
        __builtin_trap(); // an opened file has a usable channel count
    }
    std::vector<float> out(std::size_t(256 * channels));
    // Twice through, with a rewind, a bounded number of reads.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 4096 && reader->readFrames(out.data(), 256) > 0; ++i) {
        }
        if (!reader->rewind()) {
            break;
        }
    }
    return 0;
}
