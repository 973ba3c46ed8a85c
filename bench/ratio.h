#pragma once
// Reports a benchmark as a ratio to a limit measured in the same run on the same data:
// the benchmark's own loop is timed, then the limit's loop for as many iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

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

}  // namespace kesp::bench
