/*
 * Reads a SQLite write-ahead log frame by frame and recomputes its chained checksum to find where
 * replay would stop. Up to that point frames count as valid; behind it the chain cannot be
 * continued, so frames are recognised by their salts alone and their commits counted as lost. The
 * device is read forward from where it stands, which must be the start of the log.
 */
#include "core/store/WalFrames.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace hourbloom::wal {

namespace {

// The magic number's low bit tells the byte order of the checksummed words.
constexpr quint32 magic = 0x377f0682;
constexpr quint32 formatVersion = 3007000;
constexpr qint64 headerSize = 32;
constexpr qint64 frameHeaderSize = 24;

quint32 bigEndianAt(const uchar* bytes)
{
    return qFromBigEndian<quint32>(bytes);
}

struct Checksum
{
    quint32 s0 = 0;
    quint32 s1 = 0;

    // The log's running checksum over pairs of 32-bit words.
    void add(bool bigEndianWords, const uchar* bytes, qint64 size)
    {
        // Sums wrap at 32 bits by design, and s1 uses the s0 just updated, so the order matters:
        // from zero, words 1, 2 give 1 and 3, then words 3, 4 give 7 and 14. The sizes passed are
        // multiples of 8, so no bytes are left over.
        for (qint64 i = 0; i + 8 <= size; i += 8) {
            const quint32 x0 = bigEndianWords ? qFromBigEndian<quint32>(bytes + i)
                                              : qFromLittleEndian<quint32>(bytes + i);
            const quint32 x1 = bigEndianWords ? qFromBigEndian<quint32>(bytes + i + 4)
                                              : qFromLittleEndian<quint32>(bytes + i + 4);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
    bool matches(const uchar* stored) const
    {
        // Stored sums are big-endian whatever the byte order of the summed words.
        return s0 == bigEndianAt(stored) && s1 == bigEndianAt(stored + 4);
    }
};

} // namespace

Scan scan(QIODevice& log)
{
    Scan result;
    const QByteArray headerBytes = log.read(headerSize);
    if (headerBytes.size() < headerSize) {
        return result;
    }
    const auto* header = reinterpret_cast<const uchar*>(headerBytes.constData());
    const quint32 found = bigEndianAt(header);
    const quint32 pageSize = bigEndianAt(header + 8);
    if ((found & ~quint32(1)) != magic || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0) {
        return result; // not a log SQLite would read at all
    }
    const bool bigEndianWords = (found & 1) != 0;
    Checksum sum;
    // The header's sum covers its first 24 bytes and is also the seed for the first frame.
    sum.add(bigEndianWords, header, 24);
    result.header = bigEndianAt(header + 4) == formatVersion && sum.matches(header + 24);

    // With a broken header SQLite reads none of the log; its frames are then
    // known by the salts the first one carries.
    QByteArray salts = result.header ? headerBytes.mid(16, 8) : QByteArray();
    bool intact = result.header;
    if (!intact) {
        result.brokenAt = 0;
    }
    const qint64 frameSize = frameHeaderSize + pageSize;
    QByteArray frameBytes(frameSize, Qt::Uninitialized);
    qint64 offset = headerSize;
    // A frame cut short at the end of the file ends the loop uncounted.
    while (log.read(frameBytes.data(), frameSize) == frameSize) {
        ++result.frames;
        const auto* frame = reinterpret_cast<const uchar*>(frameBytes.constData());
        if (salts.isEmpty()) {
            salts = frameBytes.mid(8, 8);
        }
        // A commit frame carries the database size in pages here; other frames carry 0.
        const bool commit = bigEndianAt(frame + 4) != 0;
        // Other salts mark frames left from an earlier use of the log, which are no lost saves.
        const bool ours =
            bigEndianAt(frame) != 0 && std::memcmp(frame + 8, salts.constData(), 8) == 0;
        if (intact) {
            // Works on a copy, so `sum` moves on only with a good frame. The salts and the stored
            // sum in the frame header are not summed.
            Checksum next = sum;
            next.add(bigEndianWords, frame, 8);
            next.add(bigEndianWords, frame + frameHeaderSize, pageSize);
            if (ours && next.matches(frame + 16)) {
                sum = next;
                ++result.valid;
                result.commits += commit ? 1 : 0;
            } else {
                intact = false;
                // With 4096-byte pages and three good frames, this is 32 + 3 * 4120 = 12392. The
                // broken frame itself is not added to lostCommits, only commits after it.
                result.brokenAt = offset;
            }
        } else if (ours && commit) {
            ++result.lostCommits;
        }
        offset += frameSize;
    }
    return result;
}

} // namespace hourbloom::wal
