// Start-up to first shown frame and peak resident memory of hourbloom, on an
// empty store, an ordinary day and a plan kept for years, each against its
// frame floor: a bare window replaying the drawing of the app's own first
// frame on that data (same fonts, texts and glyphs; no store, no widgets).
// Whatever the data, the start must stay near the empty store's. All programs
// run in turns, so that all see the same machine load; medians of the runs.
//
// Usage: bench_startup HOURBLOOM MINIMAL_WINDOW FRAME_FLOOR [RUNS [BULK_STORE_TOOL]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A program to start, and the data folder it starts on.
struct Command
{
    std::vector<std::string> argv;
    std::string home;
};

struct Sample
{
    double milliseconds;
    double peakMiB;
};

bool runOnce(const Command& command, Sample* sample)
{
    std::vector<char*> argv;
    for (const std::string& part : command.argv) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // Never the user's own data; its messages would drown the figures.
        const int quiet = open("/dev/null", O_WRONLY);
        if (setenv("XDG_DATA_HOME", command.home.c_str(), 1) != 0 || quiet < 0 ||
            dup2(quiet, STDOUT_FILENO) < 0 || dup2(quiet, STDERR_FILENO) < 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s exited with status %d\n", argv[0], status);
        return false;
    }
    sample->milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    sample->peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Medians
{
    double milliseconds;
    double peakMiB;
};

// Runs the commands in turns, so that all see the same machine load.
bool measure(const std::vector<Command>& commands, int runs, std::vector<Medians>* out)
{
    std::vector<std::vector<double>> times(commands.size()), memories(commands.size());
    for (int i = 0; i <= runs; ++i) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            Sample sample{};
            if (!runOnce(commands[c], &sample)) {
                return false;
            }
            if (i > 0) { // the first round warms the caches
                times[c].push_back(sample.milliseconds);
                memories[c].push_back(sample.peakMiB);
            }
        }
    }
    out->clear();
    for (std::size_t c = 0; c < commands.size(); ++c) {
        out->push_back({median(times[c]), median(memories[c])});
    }
    return true;
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// One data set: its name, its folder, and where its first frame is recorded.
struct DataSet
{
    const char* name;
    std::string home;
    std::string picture;
};

void report(const DataSet& data, const Medians& app, const Medians& floor)
{
    const double time = app.milliseconds / floor.milliseconds;
    const double memory = app.peakMiB / floor.peakMiB;
    std::printf("start-up, %s: %.1f ms and %.1f MiB, against the frame floor (%.1f ms, %.1f MiB): "
                "%.2f in time, %.2f in memory\n",
                data.name, app.milliseconds, app.peakMiB, floor.milliseconds, floor.peakMiB, time,
                memory);
}

bool makeFolder(std::string* path)
{
    std::string pattern = "/tmp/hourbloom-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        return false;
    }
    *path = pattern;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s HOURBLOOM MINIMAL_WINDOW FRAME_FLOOR [RUNS [BULK_STORE_TOOL]]\n",
                     argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    std::vector<DataSet> sets{{"empty store", {}, {}}};
    if (argc > 5) {
        sets.push_back({"the sample day", {}, {}});
        sets.push_back({"5,000 activities", {}, {}});
    }
    for (DataSet& data : sets) {
        if (!makeFolder(&data.home)) {
            return 1;
        }
        data.picture = data.home + "/first-frame.pic";
    }
    Sample ignored{};
    if (argc > 5 && (!runOnce({{argv[5], sets[1].home, "--sample-day"}, sets[1].home}, &ignored) ||
                     !runOnce({{argv[5], sets[2].home}, sets[2].home}, &ignored))) {
        return 1;
    }
    // Each data set's own first frame, drawn once by the app itself.
    std::vector<Command> commands;
    for (const DataSet& data : sets) {
        if (!runOnce({{argv[1], "--first-frame-picture", data.picture}, data.home}, &ignored)) {
            return 1;
        }
        commands.push_back({{argv[1], "--exit-after-first-frame"}, data.home});
        commands.push_back({{argv[3], data.picture}, data.home});
    }
    commands.push_back({{argv[2], "--chinese"}, sets[0].home});
    std::vector<Medians> found;
    if (!measure(commands, runs, &found)) {
        return 1;
    }

    const Medians& empty = found[0];
    const Medians& emptyFloor = found[1];
    report(sets[0], empty, emptyFloor);
    const double time = empty.milliseconds / emptyFloor.milliseconds;
    const double memory = empty.peakMiB / emptyFloor.peakMiB;
    std::printf("  target at most 1.30 in time: %s; at most 1.20 in memory: %s\n",
                verdict(time <= 1.3), verdict(memory <= 1.2));
    const Medians& labels = found.back();
    std::printf("  for comparison, a window of two labels in the same faces: %.1f ms and %.1f MiB, "
                "the frame floor %.2f of it in time, %.2f in memory\n",
                labels.milliseconds, labels.peakMiB, emptyFloor.milliseconds / labels.milliseconds,
                emptyFloor.peakMiB / labels.peakMiB);
    for (std::size_t i = 1; i < sets.size(); ++i) {
        const Medians& app = found[2 * i];
        report(sets[i], app, found[2 * i + 1]);
        const double slower = app.milliseconds / empty.milliseconds;
        const double more = app.peakMiB - empty.peakMiB;
        std::printf("  against the empty store: %.2f in time (target at most 1.10: %s), %+.1f MiB "
                    "(target at most +8: %s)\n",
                    slower, verdict(slower <= 1.1), more, verdict(more <= 8));
    }

    for (const DataSet& data : sets) {
        const std::string cleanup = "rm -rf " + data.home;
        if (std::system(cleanup.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", data.home.c_str());
        }
    }
    return 0;
}
