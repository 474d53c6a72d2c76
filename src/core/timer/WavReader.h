#pragma once

#include "core/timer/WavInfo.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace hourbloom {

// Reads uncompressed PCM WAV files held in memory. The chunk structure is
// checked here, bounds first, before any decoder sees the bytes; the samples
// are decoded by libsndfile.
class WavReader final
{
public:
    // Walks the chunks; any malformed or unsupported file gives an error text.
    static std::optional<WavInfo> inspect(const QByteArray& bytes, QString* error);

    // Opens a decoder over `bytes` (not copied when they are raw resource data).
    static std::unique_ptr<WavReader> open(const QByteArray& bytes, QString* error);
    ~WavReader();

    const WavInfo& info() const { return m_info; }
    // Reads up to `frames` frames as interleaved floats in [-1, 1]; returns how many were read.
    qint64 readFrames(float* out, qint64 frames);
    // Back to the first frame, for looping.
    bool rewind();

    // What libsndfile reads: a canonical header we write, then the data chunk's
    // bytes in place, so the decoder never sees the file's other chunks.
    struct Cursor
    {
        QByteArray header;
        QByteArray bytes;
        qint64 dataOffset = 0;
        qint64 dataSize = 0;
        qint64 position = 0;

        qint64 length() const { return header.size() + dataSize; }
    };

private:
    WavReader() = default;

    WavInfo m_info;
    Cursor m_cursor;
    void* m_file = nullptr; // SNDFILE*
};

} // namespace hourbloom
