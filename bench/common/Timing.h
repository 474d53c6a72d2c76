#pragma once

// Timing for the benchmarks: the sorted times of a piece of work run again
// and again, their median, and the word a figure's line ends with.

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace benchtiming {

// Milliseconds of each run of `work` (given the run's number), sorted.
inline std::vector<double> timesMs(int runs, const std::function<void(int)>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

inline double median(const std::vector<double>& sorted)
{
    return sorted[sorted.size() / 2];
}

inline double medianMs(int runs, const std::function<void(int)>& work)
{
    return median(timesMs(runs, work));
}

inline const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace benchtiming
