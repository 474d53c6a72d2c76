/*
 * Drives sound cues through a whole application context and compares what reaches the fixture's
 * audio recorder. Cases that need a context build their own ContextFixture, act on the timer or on
 * the cues directly, then read f.audio->take(), which returns text lines such as "loop work_tick
 * 1" in the order they happened. Taking also empties the record, so a take() whose result is
 * dropped marks where the part under test begins.
 */
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"

using namespace hourbloom;

namespace {

void setTrack(ContextFixture& f, const char* track)
{
    f.context->settings().set(&Settings::setWhiteNoiseSoundTrack, QString::fromLatin1(track));
}

void setEnabled(ContextFixture& f, bool enabled)
{
    f.context->settings().set(&Settings::setWhiteNoiseEnabled, enabled);
}

} // namespace

class TestSoundCues final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identifiersAndFiles()
    {
        QCOMPARE(soundResourcePath(SoundId::PHASE_BREAK),
                 QStringLiteral("/sounds/break_middle.wav"));
        QCOMPARE(soundResourcePath(SoundId::WORK_TICK), QStringLiteral("/sounds/work_tick.wav"));
        // The round trip fails if two ids in the list share a text, since that text can lead back
        // to only one of them.
        for (SoundId id : allSoundIds) {
            QCOMPARE(soundIdFromText(soundIdText(id)), std::optional<SoundId>(id));
        }
        QCOMPARE(soundIdFromText(u"thunder"), std::nullopt);
    }

    void tracksLoopAtTheirVolumes_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ticking at full volume")
            << QStringLiteral("work_tick") << QStringLiteral("loop work_tick 1");
        QTest::newRow("rain at 0.3")
            << QStringLiteral("white_noise") << QStringLiteral("loop white_noise 0.3");
        QTest::newRow("an unknown track falls back to ticking")
            << QStringLiteral("thunder") << QStringLiteral("loop work_tick 1");
    }
    void tracksLoopAtTheirVolumes()
    {
        QFETCH(QString, track);
        ContextFixture f;
        setTrack(f, track.toLatin1().constData());
        // Called directly and not through the timer, so the record holds the loop alone, with no
        // "cue work_start" before it.
        f.context->sounds().startWhiteNoise();
        QFETCH(QString, expected);
        QCOMPARE(f.audio->take(), QStringList{expected});
    }

    void noNoiseWhenSwitchedOff()
    {
        ContextFixture f;
        setEnabled(f, false);
        f.context->timer().startWorking();
        // The work cue does not depend on the noise switch; only the loop is absent.
        QCOMPARE(f.audio->take(), QStringList{QStringLiteral("cue work_start")});
    }

    void anotherTrackWaitsForTheNextWorkStart()
    {
        ContextFixture f;
        f.context->timer().startWorking();
        // Drops the first start's cue and loop, so the next take() shows only what changing the
        // track causes: nothing.
        f.audio->take();
        setTrack(f, "white_noise");
        QVERIFY(f.audio->take().isEmpty());
        f.context->timer().startWorking();
        // The old loop is stopped before the new one begins, and the cue comes ahead of both.
        QCOMPARE(f.audio->take(),
                 (QStringList{QStringLiteral("cue work_start"), QStringLiteral("stop"),
                              QStringLiteral("loop white_noise 0.3")}));
    }

    // Outside a sequence the noise may not come back by the switch alone.
    void theSwitchRespectsPermission()
    {
        ContextFixture f;
        SoundCues& sounds = f.context->sounds();
        f.context->timer().startWorking();
        f.audio->take();
        sounds.toggleWhiteNoise();
        QCOMPARE(f.context->settings().settings().isWhiteNoiseEnabled(), false);
        QCOMPARE(f.audio->take(), QStringList{QStringLiteral("stop")});
        // The setting is on again, yet nothing plays: starting the timer's work did not leave the
        // permission this switch needs.
        sounds.toggleWhiteNoise();
        QVERIFY(f.audio->take().isEmpty());
        QVERIFY(!sounds.whiteNoisePlaying());

        // This grants the permission and starts the loop at once. The two toggles after it now
        // give stop and loop, where the same pair above gave only stop.
        sounds.setWhiteNoiseActive(true);
        QCOMPARE(f.audio->take(), QStringList{QStringLiteral("loop work_tick 1")});
        sounds.toggleWhiteNoise();
        sounds.toggleWhiteNoise();
        QCOMPARE(f.audio->take(),
                 (QStringList{QStringLiteral("stop"), QStringLiteral("loop work_tick 1")}));
        sounds.setWhiteNoiseActive(false);
        QCOMPARE(f.audio->take(), QStringList{QStringLiteral("stop")});
    }

    void failuresAreLoggedAndTheTimerGoesOn()
    {
        ContextFixture f;
        f.audio->failCues = true;
        f.audio->failLoops = true;
        // Expected messages must be announced before the call that logs them. Qt Test fails the
        // case if one never arrives, so these lines also check that both failures are logged.
        QTest::ignoreMessage(QtCriticalMsg, "Failed to play sound: work_start no device");
        QTest::ignoreMessage(QtCriticalMsg, "白噪音 play 错误 no device");
        f.context->timer().startWorking();
        QVERIFY(f.context->timer().isWorking());
        QVERIFY(!f.context->sounds().whiteNoisePlaying());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSoundCues)
#include "TestSoundCues.moc"
