#include "EmbeddedResources.h"
#include "TestMain.h"
#include "app/LazyAudioOutput.h"
#include "app/ProcessEnd.h"
#include "app/audio/AudioEngine.h"
#include "app/audio/MixerAudioOutput.h"

#include <QProcess>

using namespace hourbloom;
using namespace hourbloom::audio;

// Plays through the machine's real sound system. CTest runs it twice: once
// against a private null sink, once with no sound server at all.
class TestAudioOutput final : public QObject
{
    Q_OBJECT

    bool m_haveDevice = qEnvironmentVariable("HOURBLOOM_AUDIO_DEVICE") != u"none";

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void aCuePlaysToItsEnd()
    {
        if (!m_haveDevice) {
            QSKIP("runs against the null sink");
        }
        MixerAudioOutput output;
        QSignalSpy finished(&output.engine(), &AudioEngine::cueFinished);
        QSignalSpy failed(&output.engine(), &AudioEngine::failed);
        QString error;
        QVERIFY(output.playCue(SoundId::WORK_MIDDLE, &error));
        QVERIFY(finished.wait(10'000));
        QCOMPARE(finished.first().first().value<SoundId>(), SoundId::WORK_MIDDLE);
        QVERIFY(failed.isEmpty());
    }

    void theNoiseLoopsAlongsideACue()
    {
        if (!m_haveDevice) {
            QSKIP("runs against the null sink");
        }
        MixerAudioOutput output;
        QSignalSpy finished(&output.engine(), &AudioEngine::cueFinished);
        QSignalSpy failed(&output.engine(), &AudioEngine::failed);
        QString error;
        QVERIFY(output.startLoop(SoundId::WHITE_NOISE, 0.3, &error));
        QVERIFY(output.playCue(SoundId::BREAK_END, &error));
        QVERIFY(finished.wait(10'000));
        output.stopLoop();
        QTest::qWait(200);
        QVERIFY(failed.isEmpty());
    }

    // The noise plays for hours: it has a stream of its own at the server,
    // which goes the moment the noise stops.
    void theNoiseHasItsOwnStreamUntilStopped()
    {
        if (!m_haveDevice || !HOURBLOOM_HAVE_PULSE) {
            QSKIP("needs the null sink and PulseAudio");
        }
        const auto noiseStreams = [] {
            QProcess pactl;
            pactl.start(QStringLiteral("pactl"),
                        {QStringLiteral("list"), QStringLiteral("sink-inputs")});
            if (!pactl.waitForFinished(5000)) {
                return -1;
            }
            return int(pactl.readAllStandardOutput().count("media.name = \"White noise\""));
        };
        MixerAudioOutput output;
        QSignalSpy failed(&output.engine(), &AudioEngine::failed);
        QString error;
        QVERIFY(output.startLoop(SoundId::WHITE_NOISE, 0.3, &error));
        QTRY_COMPARE_WITH_TIMEOUT(noiseStreams(), 1, 5000);
        // Another track replaces it rather than adding a second.
        QVERIFY(output.startLoop(SoundId::WORK_TICK, 0.3, &error));
        QTest::qWait(300);
        QCOMPARE(noiseStreams(), 1);
        output.stopLoop();
        QTRY_COMPARE_WITH_TIMEOUT(noiseStreams(), 0, 1000);
        QVERIFY(failed.isEmpty());
    }

    void theModuleLoadsWithTheFirstSound()
    {
        LazyAudioOutput output(QStringLiteral(HOURBLOOM_AUDIO_MODULE));
        QVERIFY(!output.isLoaded());
        output.stopLoop(); // nothing to stop: does not load anything
        QVERIFY(!output.isLoaded());
        QString error;
        QVERIFY2(output.playCue(SoundId::WORK_MIDDLE, &error), qPrintable(error));
        QVERIFY(output.isLoaded());
        // The loaded module keeps serving the next sound.
        QVERIFY2(output.playCue(SoundId::WORK_END, &error), qPrintable(error));
        // Let the sound server take the streams before the module goes: tearing
        // them down mid-connect can trip PulseAudio's own checks at exit.
        QTest::qWait(100);
        QVERIFY(output.isLoaded());
    }

    void aMissingModuleIsReportedOnce()
    {
        LazyAudioOutput output(QStringLiteral("/nonexistent/hourbloom_audio"));
        QString error;
        QVERIFY(!output.playCue(SoundId::WORK_START, &error));
        QVERIFY2(error.contains(QStringLiteral("sound module cannot be loaded")),
                 qPrintable(error));
        error.clear();
        QVERIFY(output.playCue(SoundId::WORK_END, &error));
        QVERIFY(output.startLoop(SoundId::WORK_TICK, 1.0, &error));
        QVERIFY(error.isEmpty());
    }

    void withoutADeviceItLogsOnceAndNeverBlocks()
    {
        if (m_haveDevice) {
            QSKIP("runs without a sound server");
        }
        {
            MixerAudioOutput output;
            QSignalSpy failed(&output.engine(), &AudioEngine::failed);
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                    "^Failed to play sound: work_start")));
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("^白噪音 play 错误")));
            QString error;
            QVERIFY(output.playCue(SoundId::WORK_START, &error));
            QVERIFY(output.playCue(SoundId::WORK_END, &error));
            QVERIFY(output.startLoop(SoundId::WORK_TICK, 1.0, &error));
            QVERIFY(output.startLoop(SoundId::WORK_TICK, 1.0, &error));
            output.stopLoop();
            QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 10'000);
            QTest::qWait(300);
            QCOMPARE(failed.size(), 2); // once per kind
        }
    }
};

// Ends as the program does: past Qt Multimedia's exit handlers, which race
// with the sound server's last messages.
int main(int argc, char** argv)
{
    int result = 0;
    {
        QCoreApplication app(argc, argv);
        TestAudioOutput test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    hourbloom::endProcess(result);
}
#include "TestAudioOutput.moc"
