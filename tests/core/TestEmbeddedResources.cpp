/*
 * Checks that the sounds and documents built into the program can be found by path and hold what
 * is expected of them. Lookups go through ResourceTable, which must be filled once before the
 * first test. Sounds are then decoded whole through WavReader, and the tests judge the header data
 * and the samples: length, loudness, silent ends and loops without a click. Documents are judged
 * by their content type and a piece of their text, and unknown paths must give nothing.
 */
#include "EmbeddedResources.h"
#include "TestMain.h"
#include "core/shell/ResourceTable.h"
#include "core/timer/WavReader.h"

#include <cmath>

using namespace hourbloom;

namespace {

// The samples of all channels lie in one list, frame by frame: left, right, left, right for two
// channels.
struct Decoded
{
    WavInfo info;
    QList<float> samples;
};

// A missing or unreadable sound gives an empty result and not a failure here, so callers must
// check the samples or the header before relying on them.
Decoded decode(const QString& path)
{
    const auto resource = ResourceTable::lookup(path);
    if (!resource) {
        return {};
    }
    QString error;
    auto reader = WavReader::open(resource->bytes, &error);
    if (!reader) {
        qWarning() << path << error;
        return {};
    }
    Decoded decoded{reader->info(), {}};
    // Room is needed for frames times channels, while the reader counts in frames: 1000 stereo
    // frames fill 2000 floats.
    decoded.samples.resize(decoded.info.frames * decoded.info.channels);
    const qint64 read = reader->readFrames(decoded.samples.data(), decoded.info.frames);
    // Cut down to what was really read, so a file that ends early shows as too few samples and not
    // as silence at the end.
    decoded.samples.resize(read * decoded.info.channels);
    return decoded;
}

} // namespace

class TestEmbeddedResources final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test and its data, so the lookups below find their
    // files.
    void initTestCase() { initEmbeddedResources(); }

    void soundsPlay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("formatChunkSize");
        QTest::addColumn<bool>("fact");
        // The name serves as row name and as file name, so a row cannot test another sound than it
        // says.
        const auto row = [](const char* name, int rate, int bits, double seconds, int formatSize,
                            bool fact) {
            QTest::newRow(name) << QStringLiteral("/sounds/%1.wav").arg(QLatin1String(name)) << rate
                                << bits << seconds << formatSize << fact;
        };
        row("work_start", 44100, 16, 3.507, 16, false);
        row("work_middle", 44100, 16, 1.570, 16, false);
        row("work_end", 44100, 16, 2.527, 16, false);
        // The format chunk differs between the files: 16 bytes for plain PCM, 18 with a size field
        // for extras, 40 for the extensible form. Together the rows make the reader handle all
        // three.
        row("break_start", 44100, 24, 6.216, 40, true);
        row("break_middle", 44100, 16, 1.570, 16, false);
        row("break_end", 44100, 16, 1.623, 18, false);
        row("work_tick", 24000, 16, 90.292, 16, false);
        row("white_noise", 44100, 16, 57.074, 16, false);
    }
    void soundsPlay()
    {
        QFETCH(QString, path);
        QFETCH(double, seconds);
        const Decoded sound = decode(path);
        QCOMPARE(sound.info.channels, 2);
        QTEST(sound.info.sampleRate, "rate");
        QTEST(sound.info.bitsPerSample, "bits");
        QTEST(sound.info.formatChunkSize, "formatChunkSize");
        QTEST(sound.info.hasFactChunk, "fact");
        // Five percent either way, so the 90.292 seconds of the ticking may be off by about 4.5
        // seconds and the shortest cues by less than a tenth.
        QVERIFY2(std::abs(sound.info.durationSeconds() - seconds) <= 0.05 * seconds,
                 qPrintable(QString::number(sound.info.durationSeconds())));
        // The list was cut to the frames read, so this proves that as many frames were decoded as
        // the header promises.
        QCOMPARE(sound.samples.size(), sound.info.frames * 2);
        float peak = 0;
        for (float sample : sound.samples) {
            peak = std::max(peak, std::abs(sample));
        }
        // Audible, soft, never clipped.
        QVERIFY2(peak > 0.1f && peak < 0.9f, qPrintable(QString::number(peak)));
        QCOMPARE(ResourceTable::lookup(path)->contentType, QStringLiteral("audio/wav"));
    }

    void cuesStartAndEndInSilence()
    {
        // The middle cue of the break is left out, as a test below shows it to be the same bytes
        // as the one for work. The two loops have no silent ends and are checked for their seam
        // instead.
        for (const QString& name : {QStringLiteral("work_start"), QStringLiteral("work_middle"),
                                    QStringLiteral("work_end"), QStringLiteral("break_start"),
                                    QStringLiteral("break_end")}) {
            const Decoded sound = decode(QStringLiteral("/sounds/%1.wav").arg(name));
            // Must come first: taking the first or last sample of an empty list is not allowed.
            QVERIFY(!sound.samples.isEmpty());
            QVERIFY2(std::abs(sound.samples.first()) < 0.01f, qPrintable(name));
            QVERIFY2(std::abs(sound.samples.last()) < 0.01f, qPrintable(name));
        }
    }

    // Going from the last frame back to the first must be no bigger a step
    // than the sound makes anywhere inside, or the loop clicks.
    void loopsHaveNoSeam_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("ticking") << QStringLiteral("/sounds/work_tick.wav");
        QTest::newRow("rain") << QStringLiteral("/sounds/white_noise.wav");
    }
    void loopsHaveNoSeam()
    {
        QFETCH(QString, path);
        const Decoded sound = decode(path);
        const qsizetype n = sound.samples.size();
        // More than two stereo frames, so there are steps inside the sound to compare the seam
        // with.
        QVERIFY(n > 4);
        for (int channel = 0; channel < 2; ++channel) {
            float largestStep = 0;
            // Stepping by 2 stays on one channel: for channel 1 the pairs are 3 and 1, then 5 and
            // 3. Comparing neighbours in the list would measure left against right.
            for (qsizetype i = channel + 2; i < n; i += 2) {
                largestStep =
                    std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 2]));
            }
            // The last frame starts at n - 2. With n = 10, channel 1 compares sample 1 with sample
            // 9.
            const float seam = std::abs(sound.samples[channel] - sound.samples[n - 2 + channel]);
            QVERIFY2(
                seam <= largestStep,
                qPrintable(QStringLiteral("seam %1, largest step %2").arg(seam).arg(largestStep)));
        }
    }

    void middleCuesAreTheSameRecording()
    {
        const auto work = ResourceTable::lookup(QStringLiteral("/sounds/work_middle.wav"));
        const auto rest = ResourceTable::lookup(QStringLiteral("/sounds/break_middle.wav"));
        // Both must be found before their bytes are compared, as the next line reads through them.
        QVERIFY(work && rest);
        QCOMPARE(work->bytes, rest->bytes);
    }

    void rainCarriesEditorChunksAfterItsData()
    {
        const auto resource = ResourceTable::lookup(QStringLiteral("/sounds/white_noise.wav"));
        const auto info = WavReader::inspect(resource->bytes, nullptr);
        QVERIFY(info);
        const QList<QByteArray> ids = info->chunkIds;
        const qsizetype data = ids.indexOf("data");
        // Chunk ids are four characters long, so the space in \"cue \" belongs to it. The reader
        // has to list chunks that follow the samples and not stop at the data.
        QCOMPARE(ids.mid(data + 1, 3), (QList<QByteArray>{"cue ", "LIST", "bext"}));
        // With the data at index 1 there are two chunks up to it, the three named above and one
        // more, which makes six.
        QCOMPARE(ids.size(), data + 5); // and one private chunk
    }

    void documentsByPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QByteArray>("contains");
        QTest::newRow("root is the entry document")
            << QStringLiteral("/") << QStringLiteral("text/html; charset=utf-8")
            << QByteArray("<div id=\"app\" style=\"height: 100%\">");
        QTest::newRow("entry document")
            << QStringLiteral("/index.html") << QStringLiteral("text/html; charset=utf-8")
            << QByteArray("image/svg+xml");
        QTest::newRow("user guide")
            << QStringLiteral("/README.md") << QStringLiteral("text/markdown; charset=utf-8")
            << QByteArray("# Hourbloom");
        QTest::newRow("roadmap") << QStringLiteral("/roadmap.md")
                                 << QStringLiteral("text/markdown; charset=utf-8")
                                 << QByteArray("#");
        QTest::newRow("page icon") << QStringLiteral("/hourbloom.svg")
                                   << QStringLiteral("image/svg+xml") << QByteArray("<svg");
    }
    void documentsByPath()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, contains);
        const auto resource = ResourceTable::lookup(path);
        // Ends the test when nothing is found, before the lines below read through the result.
        QVERIFY(resource);
        QTEST(resource->contentType, "contentType");
        QVERIFY(resource->bytes.contains(contains));
    }

    void pathsOutsideTheTableAreNotFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown") << QStringLiteral("/sounds/missing.wav");
        QTest::newRow("a folder") << QStringLiteral("/sounds");
        QTest::newRow("no leading slash") << QStringLiteral("index.html");
        // Resolved as a file path this would be /index.html, which exists. The lookup must take
        // the path as it is written and not resolve it.
        QTest::newRow("climbing out") << QStringLiteral("/sounds/../index.html");
        QTest::newRow("empty") << QString();
    }
    void pathsOutsideTheTableAreNotFound()
    {
        QFETCH(QString, path);
        QVERIFY(!ResourceTable::lookup(path));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestEmbeddedResources)
#include "TestEmbeddedResources.moc"
