/*
 * Runs WavReader on WAV bytes built in memory by the wavbytes helpers. Accepted layouts must
 * report the right format and frame count, deliver no more frames than exist and repeat themselves
 * after a rewind. Malformed ones come with a fragment of the expected error, so a row passes only
 * when refused for the right reason, and inspect and open must refuse with the same text.
 */
#include "TestMain.h"
#include "WavBytes.h"
#include "core/timer/WavReader.h"

using namespace hourbloom;
using namespace wavbytes;

class TestWavReader final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerShapes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("formatChunkSize");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<float>("firstSample");

        // Six samples in two channels make 3 frames, and 16384 / 32768 gives the first sample as
        // 0.5.
        const QByteArray stereo16 = pcm16({16384, -16384, 0, 0, 8192, 8192});
        QTest::newRow("plain 16-byte format")
            << riff(fmt(1, 2, 44100, 16) + chunk("data", stereo16)) << 2 << 44100 << 16 << 16
            << qint64(3) << 0.5f;
        QTest::newRow("18-byte format") << riff(fmt(1, 2, 44100, 16, 0) + chunk("data", stereo16))
                                        << 2 << 44100 << 16 << 18 << qint64(3) << 0.5f;
        // Full scale in 24 bits is 0x800000, so 0x400000 also reads as 0.5; the extensible format
        // chunk is 16 + 2 + 22 = 40 bytes long.
        QTest::newRow("extensible 24-bit with a fact chunk")
            << riff(fmtExtensible(2, 44100, 24) + chunk("fact", le32(2)) +
                    chunk("data", pcm24({0x400000, 0, -0x400000, 0})))
            << 2 << 44100 << 24 << 40 << qint64(2) << 0.5f;
        // A chunk of odd size is followed by a pad byte that its size leaves out. The 3-byte chunk
        // here takes 8 + 3 + 1 = 12 bytes, and a reader that missed the pad would look for the
        // format one byte early.
        QTest::newRow("odd-sized chunks before and after the data")
            << riff(chunk("junk", QByteArray(3, 'x')) + fmt(1, 1, 24000, 16) +
                    chunk("data", pcm16({-32768, 0, 32767})) + chunk("LIST", QByteArray(5, 'i')) +
                    chunk("bext", QByteArray(602, '\0')) + chunk("hbpv", QByteArray(7, 'p')))
            << 1 << 24000 << 16 << 16 << qint64(3) << -1.0f;
        // The 12 data bytes can become 3 frames only once the later format chunk gives 4 bytes per
        // frame.
        QTest::newRow("data before format") << riff(chunk("data", stereo16) + fmt(1, 2, 48000, 16))
                                            << 2 << 48000 << 16 << 16 << qint64(3) << 0.5f;
    }
    void headerShapes()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        const std::unique_ptr<WavReader> reader = WavReader::open(bytes, &error);
        QVERIFY2(reader, qPrintable(error));
        QTEST(reader->info().channels, "channels");
        QTEST(reader->info().sampleRate, "rate");
        QTEST(reader->info().bitsPerSample, "bits");
        QTEST(reader->info().formatChunkSize, "formatChunkSize");
        QTEST(reader->info().frames, "frames");

        QFETCH(qint64, frames);
        const int channels = reader->info().channels;
        // One frame of spare room, as the read below asks for frames + 1. The filler 99 lies
        // outside the sample range, so a first sample left unwritten fails the comparison.
        QList<float> samples(frames * channels + channels, 99.0f);
        QCOMPARE(reader->readFrames(samples.data(), frames + 1), frames); // no more than there is
        QFETCH(float, firstSample);
        QCOMPARE(samples[0], firstSample);

        // Rewinding gives the same samples again, for looping.
        QVERIFY(reader->rewind());
        QList<float> again(frames * channels);
        QCOMPARE(reader->readFrames(again.data(), frames), frames);
        QCOMPARE(again, samples.mid(0, frames * channels));
    }

    void malformedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray format = fmt(1, 2, 44100, 16);
        const QByteArray data = chunk("data", pcm16({1, 2, 3, 4}));
        QTest::newRow("empty") << QByteArray() << QStringLiteral("truncated");
        QTest::newRow("not RIFF") << QByteArray("RIFX\x10\0\0\0WAVEfmt ", 16)
                                  << QStringLiteral("not a RIFF WAVE");
        QTest::newRow("cut short after the header")
            << riff(format + data).left(30) << QStringLiteral("truncated");
        QTest::newRow("RIFF size past the end")
            << riff(format + data, 100) << QStringLiteral("truncated");
        // The RIFF size matches the bytes here; only the chunk's own claim of 4000 bytes, where 4
        // follow, is wrong.
        QTest::newRow("data size past the end") << riff(format + chunk("data", pcm16({1, 2}), 4000))
                                                << QStringLiteral("runs past the end");
        // This chunk's body starts at 44, and in 32 bits 44 + 0xFFFFFFF0 wraps to 28, which lies
        // inside the file. The bounds check has to refuse it all the same.
        QTest::newRow("chunk size near 4 GiB")
            << riff(format + chunk("LIST", QByteArray(), 0xFFFFFFF0) + data)
            << QStringLiteral("runs past the end");
        QTest::newRow("half a chunk header at the end") << riff(format + data + QByteArray("ab", 2))
                                                        << QStringLiteral("truncated chunk header");
        QTest::newRow("no data chunk") << riff(format) << QStringLiteral("no data chunk");
        QTest::newRow("no format chunk") << riff(data) << QStringLiteral("no format chunk");
        QTest::newRow("two format chunks")
            << riff(format + format + data) << QStringLiteral("more than one format chunk");
        QTest::newRow("format chunk too short")
            << riff(chunk("fmt ", QByteArray(12, '\1')) + data) << QStringLiteral("too short");
        QTest::newRow("compressed audio")
            << riff(fmt(0x55, 2, 44100, 16) + data) << QStringLiteral("unsupported format");
        // The block size, 2 * 12 / 8 = 3, fits the other fields, which leaves the sample width as
        // the reason.
        QTest::newRow("12-bit samples")
            << riff(fmt(1, 2, 44100, 12) + data) << QStringLiteral("unsupported format");
        QTest::newRow("block size that does not fit")
            << riff(fmt(1, 2, 44100, 16, -1, 3) + data) << QStringLiteral("inconsistent");
        QTest::newRow("no channels")
            << riff(fmt(1, 0, 44100, 16) + data) << QStringLiteral("inconsistent");
        QTest::newRow("extensible with an unknown sub-format GUID")
            << riff(fmtExtensible(2, 44100, 24, 1, false) + data) << QStringLiteral("sub-format");
        // 18 bytes are enough for plain PCM, as a row above shows, but not for the extensible tag,
        // whose sub-format lies further in.
        QTest::newRow("extensible chunk cut to 18 bytes")
            << riff(chunk("fmt ", fmt(0xFFFE, 2, 44100, 16, 0).mid(8)) + data)
            << QStringLiteral("too short");
    }
    void malformedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!WavReader::inspect(bytes, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QString openError;
        QVERIFY(!WavReader::open(bytes, &openError));
        QCOMPARE(openError, error);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestWavReader)
#include "TestWavReader.moc"
