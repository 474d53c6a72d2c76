/*
 * Assembles RIFF/WAVE bytes from the inside out: little-endian numbers form format bodies and
 * samples, these go into chunks, and the chunks into a riff. By default the declared sizes agree
 * with the contents; some optional arguments make a declared value disagree while the bytes around
 * it stay as they are.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Builds WAV files byte by byte, well-formed or not, for the reader's tests.
namespace wavbytes {

// Keeps the low 16 bits, so negative samples come out in two's complement: -16384 becomes 00 C0.
inline QByteArray le16(int value)
{
    QByteArray out(2, '\0');
    qToLittleEndian<quint16>(quint16(value), out.data());
    return out;
}

inline QByteArray le32(qint64 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(quint32(value), out.data());
    return out;
}

inline QByteArray chunk(const char* id, const QByteArray& body, qint64 declaredSize = -1)
{
    QByteArray out(id, 4);
    out += le32(declaredSize >= 0 ? declaredSize : body.size());
    out += body;
    // The pad follows the real body length, not the declared one. The chunk's own size leaves it
    // out, but riff counts it.
    if (body.size() % 2 != 0) {
        out += '\0';
    }
    return out;
}

inline QByteArray riff(const QByteArray& chunks, qint64 sizeAdjust = 0)
{
    return QByteArray("RIFF") + le32(chunks.size() + 4 + sizeAdjust) + QByteArray("WAVE") + chunks;
}

// `extra` -1 gives the 16-byte chunk, 0 the 18-byte one.
inline QByteArray fmt(int tag, int channels, int rate, int bits, int extra = -1,
                      int blockAlign = -1)
{
    const int block = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    QByteArray body = le16(tag) + le16(channels) + le32(rate) + le32(qint64(rate) * block) +
                      le16(block) + le16(bits);
    if (extra >= 0) {
        body += le16(extra);
    }
    return chunk("fmt ", body);
}

inline QByteArray fmtExtensible(int channels, int rate, int bits, int subFormat = 1,
                                bool standardGuid = true)
{
    const int block = channels * bits / 8;
    // The 22 counts the bytes after it: 2 + 4 + 16, the last being the GUID made of subFormat and
    // the tail.
    QByteArray body = le16(0xFFFE) + le16(channels) + le32(rate) + le32(qint64(rate) * block) +
                      le16(block) + le16(bits) + le16(22) + le16(bits) + le32(3) + le16(subFormat);
    const char tail[] = {0x00, 0x00, 0x00,       0x00, 0x10, 0x00,       char(0x80),
                         0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
    body += QByteArray(tail, sizeof tail);
    if (!standardGuid) {
        body[body.size() - 1] = 0x00;
    }
    return chunk("fmt ", body);
}

inline QByteArray pcm16(const QList<int>& samples)
{
    QByteArray out;
    for (int sample : samples) {
        out += le16(sample);
    }
    return out;
}

inline QByteArray pcm24(const QList<int>& samples)
{
    QByteArray out;
    for (int sample : samples) {
        // Little-endian order puts the surplus sign byte last: -0x400000 is 00 00 C0 FF, cut to 00
        // 00 C0.
        out += le32(sample).left(3);
    }
    return out;
}

} // namespace wavbytes
