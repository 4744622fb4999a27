// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <vector>

// The median of `values`; 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Times one call of `function` in seconds. A function that returns a double gives its own time
// that way instead, so that it can leave out work that is no part of the measurement (tearing
// down what it made).
template <typename Function>
double SecondsOf(Function &function) {
    using Clock = std::chrono::steady_clock;
    if constexpr (std::is_same_v<std::invoke_result_t<Function &>, double>) {
        return function();
    } else {
        const Clock::time_point start = Clock::now();
        function();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
}

// Runs `floor` and then `work` once in every iteration of `state`, and gives the work's time as
// the iteration's (register the benchmark with UseManualTime). The counters floor_s and work_s
// are the medians of their times per iteration in seconds, and ratio is work_s / floor_s. Both
// run in turn under the same load of the machine, so that the ratio holds still on a busy
// machine where the times themselves do not.
template <typename Floor, typename Work>
void MeasureAgainstFloor(benchmark::State &state, Floor &&floor, Work &&work) {
    std::vector<double> floorSeconds;
    std::vector<double> workSeconds;
    for (auto _ : state) {
        floorSeconds.push_back(SecondsOf(floor));
        workSeconds.push_back(SecondsOf(work));
        state.SetIterationTime(workSeconds.back());
    }
    const double floorMedian = Median(floorSeconds);
    const double workMedian = Median(workSeconds);
    state.counters["floor_s"] = floorMedian;
    state.counters["work_s"] = workMedian;
    state.counters["ratio"] = floorMedian > 0 ? workMedian / floorMedian : 0;
}
