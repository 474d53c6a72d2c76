/*
 * Checks a WAV file's chunks in memory and decodes its samples through libsndfile. inspect walks
 * the chunks and has readFormat check the format; open then builds a new header from the result
 * and hands libsndfile five callbacks instead of the file. The callbacks share one Cursor, which
 * presents that header and the original sample bytes as a single continuous stream. The Cursor
 * lives inside the reader, so the decoder's handle must be closed before the reader's members go.
 */
#include "core/timer/WavReader.h"

#include <QtEndian>
#include <cstring>
#include <sndfile.h>

namespace hourbloom {

namespace {

// The tail every standard KSDATAFORMAT_SUBTYPE GUID shares after its first two bytes.
constexpr unsigned char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads at any alignment, which chunk bodies need not respect; the caller has already checked that
// the bytes exist.
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Expects `size` bytes at `p` to lie within the buffer. It fills `info` as it goes, so after a
// false return the fields are partly set and must not be used.
bool readFormat(const char* p, qint64 size, WavInfo& info, QString* error)
{
    // The last fixed field read is the two bytes at offset 14, hence 16.
    if (size < 16) {
        *error = QStringLiteral("format chunk of %1 bytes is too short").arg(size);
        return false;
    }
    info.formatChunkSize = int(size);
    info.formatTag = u16(p);
    info.channels = u16(p + 2);
    info.sampleRate = int(u32(p + 4));
    info.blockAlign = u16(p + 12);
    info.bitsPerSample = u16(p + 14);
    info.sampleFormat = info.formatTag;
    if (info.formatTag == WavInfo::formatExtensible) {
        // The sub-format GUID takes bytes 24 to 39, so 40 bytes are needed; the extension's own
        // length, at 16, must cover the 22 bytes from 18 on.
        if (size < 40 || u16(p + 16) < 22) {
            *error = QStringLiteral("extensible format chunk of %1 bytes is too short").arg(size);
            return false;
        }
        if (std::memcmp(p + 26, guidTail, sizeof guidTail) != 0) {
            *error = QStringLiteral("unsupported extensible sub-format");
            return false;
        }
        // The GUID's first two bytes hold an ordinary format tag once its tail has matched.
        info.sampleFormat = u16(p + 24);
    }
    const bool pcm = info.sampleFormat == WavInfo::formatPcm &&
                     (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                      info.bitsPerSample == 24 || info.bitsPerSample == 32);
    const bool floating = info.sampleFormat == WavInfo::formatFloat &&
                          (info.bitsPerSample == 32 || info.bitsPerSample == 64);
    if (!pcm && !floating) {
        *error = QStringLiteral("unsupported format %1 with %2 bits per sample")
                     .arg(info.sampleFormat)
                     .arg(info.bitsPerSample);
        return false;
    }
    // A rate above the int range has turned negative and fails the lower bound. The block must
    // match exactly: 2 channels of 24 bits need 2 * 24 / 8 = 6 bytes. Passing this also means
    // blockAlign is not zero, which the division in inspect relies on.
    if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1 || info.sampleRate > 768000 ||
        info.blockAlign != info.channels * info.bitsPerSample / 8) {
        *error = QStringLiteral("inconsistent format: %1 channels, %2 Hz, block of %3 bytes")
                     .arg(info.channels)
                     .arg(info.sampleRate)
                     .arg(info.blockAlign);
        return false;
    }
    return true;
}

sf_count_t ioLength(void* user)
{
    return static_cast<WavReader::Cursor*>(user)->length();
}

// Standing exactly at the end is allowed. A target outside the stream returns -1 and leaves the
// position as it was.
sf_count_t ioSeek(sf_count_t offset, int whence, void* user)
{
    auto* cursor = static_cast<WavReader::Cursor*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target += cursor->position;
    } else if (whence == SEEK_END) {
        target += cursor->length();
    }
    if (target < 0 || target > cursor->length()) {
        return -1;
    }
    cursor->position = target;
    return target;
}

// Copies from two separate buffers as if they were one, a stretch per pass. With a 44-byte header,
// 100 bytes read from position 40 take 4 from the header and then 96 from the start of the sample
// data. The count is shorter when the stream ends first.
sf_count_t ioRead(void* out, sf_count_t count, void* user)
{
    auto* cursor = static_cast<WavReader::Cursor*>(user);
    auto* target = static_cast<char*>(out);
    sf_count_t done = 0;
    while (done < count && cursor->position < cursor->length()) {
        const qint64 headerSize = cursor->header.size();
        const char* source = nullptr;
        qint64 available = 0;
        if (cursor->position < headerSize) {
            source = cursor->header.constData() + cursor->position;
            available = headerSize - cursor->position;
        } else {
            const qint64 inData = cursor->position - headerSize;
            source = cursor->bytes.constData() + cursor->dataOffset + inData;
            available = cursor->dataSize - inData;
        }
        const qint64 n = qMin<qint64>(available, count - done);
        std::memcpy(target + done, source, size_t(n));
        done += n;
        cursor->position += n;
    }
    return done;
}

sf_count_t ioWrite(const void*, sf_count_t, void*)
{
    return 0; // read-only
}

sf_count_t ioTell(void* user)
{
    return static_cast<WavReader::Cursor*>(user)->position;
}

} // namespace

std::optional<WavInfo> WavReader::inspect(const QByteArray& bytes, QString* error)
{
    QString scratch;
    // Callers may pass no error string; the messages then go into the scratch one, so the code
    // below need not test for null.
    QString& why = error ? *error : scratch;
    const qint64 total = bytes.size();
    const char* data = bytes.constData();
    if (total < 12) {
        why = QStringLiteral("truncated: %1 bytes cannot hold a RIFF header").arg(total);
        return std::nullopt;
    }
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        why = QStringLiteral("not a RIFF WAVE file");
        return std::nullopt;
    }
    // The stored size leaves out the first 8 bytes. The sum is made in 64 bits, so a size near the
    // 32-bit limit does not wrap. Bytes after riffEnd are ignored.
    const qint64 riffEnd = qint64(u32(data + 4)) + 8;
    if (riffEnd > total) {
        why = QStringLiteral("truncated: the RIFF header promises %1 bytes, %2 are there")
                  .arg(riffEnd)
                  .arg(total);
        return std::nullopt;
    }

    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    qint64 offset = 12;
    // If an odd-sized last chunk lacks its pad byte, offset ends one past riffEnd, which stops the
    // loop just the same.
    while (offset < riffEnd) {
        if (riffEnd - offset < 8) {
            why = QStringLiteral("truncated chunk header at byte %1").arg(offset);
            return std::nullopt;
        }
        const QByteArray id(data + offset, 4);
        const qint64 size = u32(data + offset + 4);
        const qint64 body = offset + 8;
        // Checked before the body is touched, so readFormat can rely on its size.
        if (size > riffEnd - body) {
            why = QStringLiteral("chunk \"%1\" of %2 bytes at byte %3 runs past the end")
                      .arg(QString::fromLatin1(id))
                      .arg(size)
                      .arg(offset);
            return std::nullopt;
        }
        info.chunkIds.append(id);
        if (id == "fmt ") {
            if (haveFormat) {
                why = QStringLiteral("more than one format chunk");
                return std::nullopt;
            }
            if (!readFormat(data + body, size, info, &why)) {
                return std::nullopt;
            }
            haveFormat = true;
            info.formatOffset = body;
        } else if (id == "data" && !haveData) {
            // The first data chunk counts; a later one is listed in chunkIds but otherwise passed
            // over, whereas a second format chunk is an error.
            info.dataOffset = body;
            info.dataSize = size;
            haveData = true;
        } else if (id == "fact") {
            info.hasFactChunk = true;
        }
        // Chunks start on even offsets: an odd size is followed by a pad byte.
        offset = body + size + (size & 1);
    }
    if (!haveFormat) {
        why = QStringLiteral("no format chunk");
        return std::nullopt;
    }
    if (!haveData) {
        why = QStringLiteral("no data chunk");
        return std::nullopt;
    }
    // A partial frame at the end is dropped: 10 bytes in blocks of 4 make 2 frames.
    info.frames = info.dataSize / info.blockAlign;
    return info;
}

std::unique_ptr<WavReader> WavReader::open(const QByteArray& bytes, QString* error)
{
    const std::optional<WavInfo> info = inspect(bytes, error);
    if (!info) {
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<WavReader> reader(new WavReader);
    reader->m_info = *info;
    QByteArray& header = reader->m_cursor.header;
    const qint64 formatSize = info->formatChunkSize;
    const qint64 formatPadded = formatSize + (formatSize & 1);
    header += "RIFF";
    header += QByteArray(4, '\0');
    // The size covers what follows this field: "WAVE", two 8-byte chunk headers, the format and
    // the data. A 16-byte format with 1000 data bytes gives 4 + 8 + 16 + 8 + 1000 = 1036.
    qToLittleEndian<quint32>(quint32(4 + 8 + formatPadded + 8 + info->dataSize), header.data() + 4);
    header += "WAVEfmt ";
    header += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(formatSize), header.data() + header.size() - 4);
    header += bytes.mid(info->formatOffset, formatSize);
    header += QByteArray(formatPadded - formatSize, '\0');
    header += "data";
    header += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(info->dataSize), header.data() + header.size() - 4);
    // Shares the caller's buffer. If that array wraps raw memory, the memory must outlive the
    // reader.
    reader->m_cursor.bytes = bytes;
    reader->m_cursor.dataOffset = info->dataOffset;
    reader->m_cursor.dataSize = info->dataSize;
    // One table can serve every reader, because the callbacks keep their state in the Cursor
    // passed beside it.
    static SF_VIRTUAL_IO io{ioLength, ioSeek, ioRead, ioWrite, ioTell};
    SF_INFO sfInfo{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &sfInfo, &reader->m_cursor);
    if (!file) {
        if (error) {
            *error = QString::fromUtf8(sf_strerror(nullptr));
        }
        return nullptr;
    }
    // Stored before the check below, so that the destructor closes the handle when that check
    // gives up.
    reader->m_file = file;
    if (sfInfo.channels != info->channels || sfInfo.samplerate != info->sampleRate) {
        if (error) {
            *error = QStringLiteral("the decoder disagrees with the format chunk");
        }
        return nullptr;
    }
    // Trust the checked chunk walk for the length over the decoder's guess.
    reader->m_info.frames = qMin<qint64>(info->frames, sfInfo.frames);
    return reader;
}

// Closing in the body comes before the members are destroyed, so the Cursor is still there for the
// decoder. The handle is null when opening failed.
WavReader::~WavReader()
{
    if (m_file) {
        sf_close(static_cast<SNDFILE*>(m_file));
    }
}

// Continues from the current position; `out` needs room for `frames` times the channel count.
qint64 WavReader::readFrames(float* out, qint64 frames)
{
    return sf_readf_float(static_cast<SNDFILE*>(m_file), out, frames);
}

bool WavReader::rewind()
{
    return sf_seek(static_cast<SNDFILE*>(m_file), 0, SEEK_SET) == 0;
}

} // namespace hourbloom
