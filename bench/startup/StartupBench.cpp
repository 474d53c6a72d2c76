// Start-up to first shown frame and peak resident memory of hourbloom, each as a
// ratio to a minimal Qt window measured in the same run (median of the runs).
//
// Usage: bench_startup HOURBLOOM MINIMAL_WINDOW [RUNS]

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s HOURBLOOM MINIMAL_WINDOW [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Never measure against the user's own data.
    char home[] = "/tmp/hourbloom-bench-XXXXXX";
    if (!mkdtemp(home)) {
        return 1;
    }
    setenv("XDG_DATA_HOME", home, 1);

    const std::vector<std::string> app{argv[1], "--exit-after-first-frame"};
    const std::vector<std::string> floor{argv[2]};
    const std::vector<std::string> fontsFloor{argv[2], "--chinese"};
    std::vector<double> appTime, appMemory, floorTime, floorMemory, fontsTime, fontsMemory;
    Sample warmUp{};
    if (!runOnce(app, &warmUp) || !runOnce(floor, &warmUp) || !runOnce(fontsFloor, &warmUp)) {
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        Sample a{}, f{}, c{};
        // Take turns so that all see the same machine load.
        if (!runOnce(app, &a) || !runOnce(floor, &f) || !runOnce(fontsFloor, &c)) {
            return 1;
        }
        appTime.push_back(a.milliseconds);
        appMemory.push_back(a.peakMiB);
        floorTime.push_back(f.milliseconds);
        floorMemory.push_back(f.peakMiB);
        fontsTime.push_back(c.milliseconds);
        fontsMemory.push_back(c.peakMiB);
    }
    const double timeRatio = median(appTime) / median(floorTime);
    const double memoryRatio = median(appMemory) / median(floorMemory);
    std::printf("start-up to first frame: hourbloom %.1f ms, minimal Qt window %.1f ms, ratio %.2f "
                "(target <= 1.50)\n",
                median(appTime), median(floorTime), timeRatio);
    std::printf(
        "peak memory:             hourbloom %.1f MiB, minimal Qt window %.1f MiB, ratio %.2f "
        "(target <= 1.30)\n",
        median(appMemory), median(floorMemory), memoryRatio);
    // For reading the two above: how much of the difference the fonts alone make.
    std::printf("the same window with the app's Chinese faces and emoji: %.1f ms, %.1f MiB, "
                "%.2f and %.2f of the minimal window; hourbloom against it: %.2f in time, %.2f "
                "in memory\n",
                median(fontsTime), median(fontsMemory), median(fontsTime) / median(floorTime),
                median(fontsMemory) / median(floorMemory), median(appTime) / median(fontsTime),
                median(appMemory) / median(fontsMemory));
    std::string cleanup = std::string("rm -rf ") + home;
    if (std::system(cleanup.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", home);
    }
    return 0;
}
