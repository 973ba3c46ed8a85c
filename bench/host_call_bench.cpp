// A host call into an action, a condition or an expression, through the parameter services,
// against its floor (bench/host_call_shapes.h). One benchmark per shape of routine the
// declarations use; the real routine and its floor take turns in rounds and the median ratio is
// reported.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/host_call_shapes.h"
#include "bench/ratio.h"

namespace kesp::bench {
namespace {

constexpr int64_t kCallsPerRound = 2000;
constexpr int kRounds = 31;

void callAgainstFloor(benchmark::State& state, const Shape& shape) {
    BenchHost host;
    prepareParameters(host, shape);
    MapObject* const map = host.map;
    const int32_t value1 = shape.value1;
    if (shape.kind == Kind::kExpression) {
        Expression volatile real = host.expression(shape.id);
        Expression volatile floor = shape.expressionFloor;
        alternateWithFloor(
            state, kCallsPerRound, [&] { benchmark::DoNotOptimize(real(map, 7)); },
            [&] { benchmark::DoNotOptimize(floor(map, 7)); });
        return;
    }
    Action volatile real = shape.kind == Kind::kAction ? host.action(shape.id) : host.condition(shape.id);
    Action volatile floor = shape.actionFloor;
    alternateWithFloor(
        state, kCallsPerRound, [&] { benchmark::DoNotOptimize(real(map, value1, 0)); },
        [&] { benchmark::DoNotOptimize(floor(map, value1, 0)); });
}

const bool kRegistered = [] {
    for (size_t i = 0; i < kShapeCount; ++i)
        benchmark::RegisterBenchmark((std::string("BM_HostCall/") + kShapes[i].name).c_str(), callAgainstFloor,
                                     kShapes[i])
            ->UseManualTime()
            ->Iterations(kRounds)
            ->Unit(benchmark::kNanosecond);
    return true;
}();

}  // namespace
}  // namespace kesp::bench
