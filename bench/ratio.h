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

// Runs work under the benchmark's loop, then limit as often, and records the ratio.
template <class Work, class Limit>
void runAgainstLimit(benchmark::State& state, const char* counterName, Work&& work, Limit&& limit) {
    const auto start = Clock::now();
    for (auto _ : state) work();
    const double ours = std::chrono::duration<double>(Clock::now() - start).count();
    const double theirs = secondsFor(state.iterations(), limit);
    state.counters[counterName] = theirs > 0 ? ours / theirs : 0;
}

}  // namespace kesp::bench
