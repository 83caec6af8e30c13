// What the editing benchmarks share: wall and processor time of each run, and their median.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

// Sorts a copy and takes the element at size/2, which is the upper middle for even counts:
// {4,1,3,2} gives 3. No samples give 0.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Each time() call appends one wall and one processor sample, so both vectors stay the same
// length; processor time covers the whole process, over all its threads.
struct Timing {
    Timing(const char *n, double t) : name(n), target(t) {}
    const char *name;
    double target; // ms
    std::vector<double> wall, cpu;
    void time(const std::function<void()> &f) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs();
        f();
        cpu.push_back(cpuMs() - c0);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
};
