// Usage: bench_status HOURBLOOM [RUNS]
//
// A panel's question to the running window: `hourbloom status --json`, from
// spawn to exit, against a window running on a session bus of the bench's own.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double targetMs = 30.0;

} // namespace

// Starts a private bus, then the window on it, and asks until the window first answers. After that
// come the measured questions, one at a time. Exit status 2 means wrong usage and 1 that nothing
// could be measured; a missed target still gives 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s HOURBLOOM [RUNS]\n", argv[0]);
        return 2;
    }
    const QString hourbloom = QString::fromLocal8Bit(argv[1]);
    // Text that is not a number reads as 0 and is raised to 1, so at least one question is asked.
    const int runs = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 1000) : 20;
    // Declared before the processes, so the folders are removed after the process objects are
    // gone.
    QTemporaryDir home, runtime, busDir;
    QProcess bus;
    // `--nofork` keeps the daemon a direct child, so that `kill` reaches it. `--print-address=1`
    // writes the bus address to standard output, which both shows that it is up and supplies the
    // line read below.
    bus.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--print-address=1"),
               QStringLiteral("--address=unix:dir=") + busDir.path()});
    if (!bus.waitForReadyRead(10'000)) {
        std::fprintf(stderr, "bench_status: dbus-daemon did not start\n");
        return 1;
    }
    // The window and each `status` call get this same environment, which is how they meet on the
    // private bus. The data and runtime folders keep the user's own out of the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QString::fromUtf8(bus.readLine()).trimmed());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QProcess window;
    window.setProcessEnvironment(env);
    window.setStandardOutputFile(QProcess::nullDevice());
    window.setStandardErrorFile(QProcess::nullDevice());
    window.start(hourbloom, {});

    // Returns true when the command ended with status 0 within 30 seconds. `ms` covers the spawn
    // as well as the answer, and callers use it only on true.
    const auto askOnce = [&](double* ms) {
        QProcess status;
        status.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        status.start(hourbloom, {QStringLiteral("status"), QStringLiteral("--json")});
        if (!status.waitForFinished(30'000)) {
            status.kill();
            status.waitForFinished();
            return false;
        }
        *ms = double(clock.nsecsElapsed()) / 1e6;
        return status.exitCode() == 0;
    };
    // Bounded: the window has a minute to appear on the bus.
    double ms = 0;
    bool up = false;
    // The sleeps alone add up to 60 seconds over 120 tries; the questions take their time on top.
    // The time of the first good answer is not kept, so it acts as a warm-up.
    for (int i = 0; i < 120 && !up; ++i) {
        up = askOnce(&ms);
        if (!up) {
            QThread::msleep(500);
        }
    }
    if (!up) {
        std::fprintf(stderr, "bench_status: the window did not appear on the bus\n");
        window.kill();
        window.waitForFinished();
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Failed questions are left out, so the median and the printed count cover the good ones.
        if (askOnce(&ms)) {
            times.push_back(ms);
        }
    }
    // The window goes before the bus it is connected to, and each wait makes sure the process has
    // ended.
    window.kill();
    window.waitForFinished();
    bus.kill();
    bus.waitForFinished();
    // Checked before the median, which needs at least one time.
    if (times.empty()) {
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("status --json round trip, median of %zu: %.1f ms (target at most %.0f: %s)\n",
                times.size(), median, targetMs, median <= targetMs ? "met" : "MISSED");
    return 0;
}
