// What the window costs while it sits on screen all day: CPU time and wake-ups
// of the whole program (all threads) on a real display, with an ordinary day's
// data (an idle period's drifting sky on the home page) and the clock at
// midday, so every animation the page has is in the measured frames. Each
// state is measured over the same stretch of time in one run:
//   - the home page shown and active, nothing running;
//   - shown but another window active;
//   - minimised, and hidden;
//   - a work period with white noise, the window active;
//   - given the path of hourbloom, shown and active again on a session bus of
//     the bench's own with a panel's `status --follow` attached, which must
//     cost the window nothing between changes.
// Wake-ups are voluntary context switches of all the process's threads, so
// being pushed aside by other programs does not count.
//
// Usage: bench_timer [SECONDS_PER_STATE [HOURBLOOM]]   (on X11 and a sound server for the noise)

#include "EmbeddedResources.h"
#include "SampleDay.h"
#include "app/Application.h"
#include "app/DesktopBus.h"
#include "app/QtWindowOperations.h"
#include "app/audio/MixerAudioOutput.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/TimerRemote.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SequenceRunner.h"
#include "core/timer/TimerEngine.h"
#include "ui/shell/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace hourbloom;

namespace {

// The system's clocks, with the wall clock moved to a midday of today.
class MiddayClock final : public Clock
{
public:
    MiddayClock() : m_offset(sampleday::at(m_system.nowMs(), 12, 30) - m_system.nowMs()) {}
    qint64 nowMs() const override { return m_system.nowMs() + m_offset; }
    qint64 steadyMs() const override { return m_system.steadyMs(); }

private:
    SystemClock m_system;
    qint64 m_offset;
};

// Voluntary context switches of each thread the process has now, by id.
QHash<QString, long> voluntarySwitches()
{
    QHash<QString, long> switches;
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(thread));
        if (!status.open(QIODevice::ReadOnly)) {
            continue; // ended meanwhile
        }
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:")) {
                switches.insert(
                    thread,
                    line.mid(int(sizeof "voluntary_ctxt_switches:") - 1).trimmed().toLong());
            }
        }
    }
    return switches;
}

struct Usage
{
    double cpuSeconds = 0;
    QHash<QString, long> switches;
};

Usage now()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), voluntarySwitches()};
}

// Wake-ups between two readings: of the threads alive at the second, a thread
// started meanwhile counted from nothing.
long wakeUpsBetween(const Usage& before, const Usage& after)
{
    long total = 0;
    for (auto it = after.switches.cbegin(); it != after.switches.cend(); ++it) {
        total += it.value() - before.switches.value(it.key(), 0);
    }
    return total;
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

void measure(const char* what, int seconds, Target target, int settleMs = 2000)
{
    runFor(settleMs);
    const Usage before = now();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const Usage after = now();
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = after.cpuSeconds - before.cpuSeconds;
    const double percent = cpu / elapsed * 100.0;
    const double wakeUps = double(wakeUpsBetween(before, after)) / elapsed;
    std::printf("%-40s %6.3f %% of one core, %6.1f wake-ups per second; target at most %.2f %% "
                "and %.0f per second: %s\n",
                what, percent, wakeUps, target.percent, target.wakeUps,
                percent <= target.percent && wakeUps <= target.wakeUps ? "met" : "MISSED");
    std::fflush(stdout);
}

// The window on a bus of its own with a panel following its status: the
// panel's process is not counted, only what the window does for it.
void measureWithFollower(AppContext& context, const QString& hourbloom, int seconds)
{
    QTemporaryDir busDir;
    QProcess daemon;
    daemon.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1"),
                  QStringLiteral("--address=unix:dir=") + busDir.path()});
    if (!daemon.waitForReadyRead(10'000)) {
        std::printf("with a status follower: dbus-daemon did not start\n");
        return;
    }
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        TimerRemote remote(context);
        DesktopBus bus(
            remote, [] {}, QDBusConnection::connectToBus(address, QStringLiteral("bench")));
        QString error;
        if (bus.publish(&error) != DesktopBus::Published::Yes) {
            std::printf("with a status follower: %s\n", qPrintable(error));
            return;
        }
        QProcess follower;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        follower.setProcessEnvironment(env);
        follower.setStandardOutputFile(QProcess::nullDevice());
        follower.start(hourbloom, {QStringLiteral("status"), QStringLiteral("--json"),
                                   QStringLiteral("--follow")});
        follower.waitForStarted();
        measure("shown and active, a status follower", seconds, {0.3, 10}, 4000);
        follower.kill();
        follower.waitForFinished();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace

int main(int argc, char** argv)
{
    Application::sendFramesPlainly(); // as the app does
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    initEmbeddedResources();
    QTemporaryDir dir;
    QString error;
    auto context = AppContext::open(dir.filePath(QStringLiteral("bench.sqlite3")),
                                    std::make_unique<MiddayClock>(), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    sampleday::fill(context->store(), context->clock().nowMs());
    context->setAudioOutput(std::make_unique<audio::MixerAudioOutput>());
    ui::MainWindow window(
        *context, [](QWidget& widget) { return std::make_unique<QtWindowOperations>(widget); });
    window.resize(1000, 600);
    window.show();
    window.activateWindow();
    // Another window to hand the focus to.
    QWidget other;
    other.resize(200, 100);

    measure("home page shown and active", seconds, {0.3, 10}, 4000);
    other.show();
    other.activateWindow();
    measure("shown, another window active", seconds, {0.1, 4});
    other.hide();
    window.showMinimized();
    measure("minimised", seconds, {0.02, 1});
    window.hide();
    measure("hidden", seconds, {0.02, 1});
    window.showNormal();
    window.activateWindow();
    context->settings().set(&Settings::setWhiteNoiseEnabled, true);
    context->timer().startWorking();
    // Past the start cue, which wakes the sound thread while it sounds.
    measure("work period with white noise, active", seconds, {0.5, 15}, 7000);
    context->timer().resetTimer();

    if (argc > 2) {
        measureWithFollower(*context, QString::fromLocal8Bit(argv[2]), seconds);
    }
    return 0;
}
