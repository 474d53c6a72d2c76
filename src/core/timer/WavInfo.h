#pragma once

#include <QList>
#include <QString>

namespace hourbloom {

// What a WAV file's chunks say about its samples.
struct WavInfo
{
    static constexpr int formatPcm = 1;
    static constexpr int formatFloat = 3;
    static constexpr int formatExtensible = 0xFFFE;

    int formatTag = 0; // as written; for extensible files the sub-format is `sampleFormat`
    int sampleFormat = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    int formatChunkSize = 0;
    bool hasFactChunk = false;
    qint64 formatOffset = 0; // where the format chunk's body starts
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
    qint64 frames = 0;
    QList<QByteArray> chunkIds; // in file order

    double durationSeconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

} // namespace hourbloom
