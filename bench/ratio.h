#pragma once
// Reports a benchmark as a ratio to a limit measured in the same run on the same data:
// the benchmark's own loop is timed, then the limit's loop for as many iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace kesp::bench {

using Clock = std::chrono::steady_clock;

template <class Work>
double secondsFor(int64_t iterations, Work&& work) {
    const auto start = Clock::now();
    for (int64_t i = 0; i < iterations; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs work under the benchmark's loop; returns the seconds it took.
template <class Work>
double secondsOfLoop(benchmark::State& state, Work&& work) {
    const auto start = Clock::now();
    for (auto _ : state) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs limit as often as the benchmark's loop ran and records ours / its time.
template <class Limit>
void recordRatio(benchmark::State& state, const char* counterName, double ours, Limit&& limit) {
    const double theirs = secondsFor(state.iterations(), limit);
    state.counters[counterName] = theirs > 0 ? ours / theirs : 0;
}

// Runs work under the benchmark's loop, then limit as often, and records the ratio.
template <class Work, class Limit>
void runAgainstLimit(benchmark::State& state, const char* counterName, Work&& work, Limit&& limit) {
    recordRatio(state, counterName, secondsOfLoop(state, work), limit);
}

// Times `calls` calls of work and as many of floor, alternately, one round per iteration of
// the benchmark's loop (which of the two goes first changes every round, so that neither
// always runs on the other's warm caches), and reports the median of the rounds' ratios as
// "ratio_to_floor". The iteration time is work's time per call (use with UseManualTime).
template <class Work, class Floor>
void alternateWithFloor(benchmark::State& state, int64_t calls, Work&& work, Floor&& floor) {
    std::vector<double> ratios;
    bool workFirst = true;
    for (auto _ : state) {
        double ours = 0;
        double theirs = 0;
        if (workFirst) {
            ours = secondsFor(calls, work);
            theirs = secondsFor(calls, floor);
        } else {
            theirs = secondsFor(calls, floor);
            ours = secondsFor(calls, work);
        }
        workFirst = !workFirst;
        state.SetIterationTime(ours / static_cast<double>(calls));
        if (theirs > 0) ratios.push_back(ours / theirs);
    }
    if (ratios.empty()) return;
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["ratio_to_floor"] = *middle;
}

}  // namespace kesp::bench
