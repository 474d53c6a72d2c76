// Start-up to first shown frame and peak resident memory of hourbloom, each as a
// ratio to a minimal Qt window that draws the same Chinese faces and emoji,
// measured in the same run (median of the runs): on an empty store, and on a
// plan kept for years when the tool that writes one is given.
//
// Usage: bench_startup HOURBLOOM MINIMAL_WINDOW [RUNS [BULK_STORE_TOOL]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample
{
    double milliseconds;
    double peakMiB;
};

bool runOnce(const std::vector<std::string>& command, Sample* sample)
{
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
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
bool measure(const std::vector<std::vector<std::string>>& commands, int runs,
             std::vector<Medians>* out)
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

const char* verdict(double ratio, double target)
{
    return ratio <= target ? "met" : "MISSED";
}

void report(const char* what, const Medians& app, const Medians& floor, double timeTarget,
            double memoryTarget)
{
    const double time = app.milliseconds / floor.milliseconds;
    const double memory = app.peakMiB / floor.peakMiB;
    std::printf("%s: %.1f ms and %.1f MiB against %.1f ms and %.1f MiB, time ratio %.2f "
                "(target %.2f: %s), memory ratio %.2f (target %.2f: %s)\n",
                what, app.milliseconds, app.peakMiB, floor.milliseconds, floor.peakMiB, time,
                timeTarget, verdict(time, timeTarget), memory, memoryTarget,
                verdict(memory, memoryTarget));
}

bool setHome(const char* home)
{
    return setenv("XDG_DATA_HOME", home, 1) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s HOURBLOOM MINIMAL_WINDOW [RUNS [BULK_STORE_TOOL]]\n",
                     argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Never measure against the user's own data.
    char empty[] = "/tmp/hourbloom-bench-XXXXXX";
    char bulk[] = "/tmp/hourbloom-bench-bulk-XXXXXX";
    if (!mkdtemp(empty) || !mkdtemp(bulk)) {
        return 1;
    }
    const std::vector<std::string> app{argv[1], "--exit-after-first-frame"};
    const std::vector<std::string> floor{argv[2], "--chinese"};
    const std::vector<std::string> latinFloor{argv[2]};

    std::vector<Medians> found;
    if (!setHome(empty) || !measure({app, floor, latinFloor}, runs, &found)) {
        return 1;
    }
    report("start-up, empty store", found[0], found[1], 1.5, 1.3);
    // For reading the line above: what the Chinese faces and emoji cost alone.
    std::printf("  the floor against a window of one Latin line: %.2f in time, %.2f in memory\n",
                found[1].milliseconds / found[2].milliseconds, found[1].peakMiB / found[2].peakMiB);

    if (argc > 4) {
        const std::vector<std::string> writeBulk{argv[4], bulk};
        Sample ignored{};
        if (!setHome(bulk) || !runOnce(writeBulk, &ignored) ||
            !measure({app, floor}, runs, &found)) {
            return 1;
        }
        report("start-up, 5,000 activities", found[0], found[1], 2.0, 1.6);
    }

    for (const char* home : {empty, bulk}) {
        const std::string cleanup = std::string("rm -rf ") + home;
        if (std::system(cleanup.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", home);
        }
    }
    return 0;
}
