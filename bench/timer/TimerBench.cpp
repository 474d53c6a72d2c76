// What a running timer costs: CPU time and wake-ups of the whole program (all
// threads) while idle, during a work period without white noise and with it,
// each measured over the same stretch of time in one run.
//
// Usage: bench_timer [SECONDS_PER_PHASE]   (needs a sound server for the noise)

#include "EmbeddedResources.h"
#include "app/QtWindowOperations.h"
#include "app/audio/MixerAudioOutput.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerEngine.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace hourbloom;

namespace {

struct Usage
{
    double cpuSeconds = 0;
    long wakeUps = 0;
};

Usage now()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

// Runs the event loop, as the program would, without polling of its own.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Targets: a core's share in percent, and wake-ups per second.
struct Target
{
    double percent;
    double wakeUps;
};

void measure(const char* what, int seconds, Target target)
{
    runFor(7000); // past the start and end cues, which wake the audio thread while they sound
    const Usage before = now();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const Usage after = now();
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = after.cpuSeconds - before.cpuSeconds;
    const double percent = cpu / elapsed * 100.0;
    const double wakeUps = double(after.wakeUps - before.wakeUps) / elapsed;
    std::printf("%-26s CPU %6.3f s per minute = %5.2f %% of one core, %6.1f wake-ups per second, "
                "target < %.1f %% and < %.0f per second: %s\n",
                what, cpu / elapsed * 60.0, percent, wakeUps, target.percent, target.wakeUps,
                percent < target.percent && wakeUps < target.wakeUps ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    initEmbeddedResources();
    QTemporaryDir dir;
    QString error;
    auto context = AppContext::open(dir.filePath(QStringLiteral("bench.sqlite3")),
                                    std::make_unique<SystemClock>(), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    context->setAudioOutput(std::make_unique<audio::MixerAudioOutput>());
    ui::MainWindow window(
        *context, [](QWidget& widget) { return std::make_unique<QtWindowOperations>(widget); });
    window.show();

    measure("idle", seconds, {1.0, 20});
    context->settings().set(&Settings::setWhiteNoiseEnabled, false);
    context->timer().startWorking();
    measure("work period, noise off", seconds, {1.0, 20});
    context->settings().set(&Settings::setWhiteNoiseEnabled, true);
    context->timer().startWorking();
    measure("work period, noise on", seconds, {0.5, 20});
    context->timer().resetTimer();
    // A sequence keeps the noise going from step to step.
    context->sequenceRunner().start({{true, 25}, {false, 5}, {true, 25}});
    measure("sequence, noise on", seconds, {0.5, 20});
    context->sequenceRunner().stop();
    measure("idle again", seconds, {1.0, 20});
    return 0;
}
