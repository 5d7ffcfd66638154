#pragma once

// The mean time of one call over a round of calls, for benchmarks that time two things in the
// same run and report both.

#include <algorithm>
#include <chrono>
#include <vector>

namespace BenchSupport
{
template <class Call>
double NanosecondsPerCall(int calls, Call&& call)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / calls;
}

// The middle of the values (the upper one of an even count), 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Two timings of one run as counters: each median under its name, and the first's over the
// second's as "ratio".
template <class State>
void ReportMedianRatio(State& state, const char* name, const std::vector<double>& times, const char* baseName,
                       const std::vector<double>& baseTimes)
{
    const double median = Median(times);
    const double baseMedian = Median(baseTimes);
    state.counters[name] = median;
    state.counters[baseName] = baseMedian;
    state.counters["ratio"] = baseMedian > 0.0 ? median / baseMedian : 0.0;
}
} // namespace BenchSupport
