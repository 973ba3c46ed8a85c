// Whole-grid work on a 4096 x 4096 layer against memset/memcpy of the same bytes. Each
// benchmark times its own operation (setup is left out) and reports its time over the
// limits' times measured in the same run ("vs_memset", "vs_memcpy", "vs_memcpy_fresh"
// into just-allocated memory); random work also
// reports nanoseconds per cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/layer_grid.h"
#include "model/layer_list.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/placement.h"
#include "model/random_generator.h"
#include "model/sub_layer_ops.h"

namespace kesp {
namespace {

constexpr uint32_t kSide = 4096;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Limit { kMemset, kMemcpy, kMemcpyToFreshMemory };

// The fastest of a few runs of memset or memcpy over `bytes` bytes of warm memory, or of
// memcpy into memory just allocated, which a growing grid must first touch.
double limitSeconds(Limit kind, size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        uint8_t* target = a.data();
        if (kind == Limit::kMemcpyToFreshMemory) target = static_cast<uint8_t*>(std::malloc(bytes));
        if (kind == Limit::kMemset)
            std::memset(target, 0xFF, bytes);
        else
            std::memcpy(target, b.data(), bytes);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        if (kind == Limit::kMemcpyToFreshMemory) std::free(target);
        best = std::min(best, secondsSince(start));
    }
    return best;
}

struct OwnedLayer {
    Layer layer = makeLayer();
    OwnedLayer(uint32_t w, uint32_t h) { resizeLayer(layer, w, h); }
    ~OwnedLayer() { destroyLayer(layer); }
};

// Times `op` per iteration, with `setup` run outside the timing, and reports its ratio to
// each limit over limitBytes.
template <class Setup, class Op>
void timeAgainstLimit(benchmark::State& state, size_t limitBytes, Setup setup, Op op) {
    double total = 0;
    for (auto _ : state) {
        setup();
        const auto start = Clock::now();
        op();
        benchmark::ClobberMemory();
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double perIteration = total / static_cast<double>(state.iterations());
    state.counters["vs_memset"] = perIteration / limitSeconds(Limit::kMemset, limitBytes);
    state.counters["vs_memcpy"] = perIteration / limitSeconds(Limit::kMemcpy, limitBytes);
    state.counters["vs_memcpy_fresh"] = perIteration / limitSeconds(Limit::kMemcpyToFreshMemory, limitBytes);
}

constexpr size_t kGridBytes = size_t{kSide} * kSide * sizeof(Tile);

void BM_FillLayer(benchmark::State& state) {
    OwnedLayer l(kSide, kSide);
    timeAgainstLimit(state, kGridBytes, [] {}, [&] { fillLayer(l.layer, Tile{1, 2}); });
}

void BM_ClearLayer(benchmark::State& state) {
    OwnedLayer l(kSide, kSide);
    timeAgainstLimit(state, kGridBytes, [] {}, [&] { fillLayer(l.layer, kEmptyTile); });
}

// Resizes from a 4096 x 4096 layer; the limit copies as many bytes as the new grid holds.
void resizeFrom4096(benchmark::State& state, uint32_t side) {
    Layer layer = makeLayer();
    timeAgainstLimit(
        state, size_t{side} * side * sizeof(Tile),
        [&] {
            destroyLayer(layer);
            layer = makeLayer();
            resizeLayer(layer, kSide, kSide);
        },
        [&] { resizeLayer(layer, side, side); });
    destroyLayer(layer);
}
void BM_ResizeGrow(benchmark::State& state) { resizeFrom4096(state, 4352); }
void BM_ResizeShrink(benchmark::State& state) { resizeFrom4096(state, 3840); }

TileCursor wholeLayerCursor(uint8_t pattern) {
    return TileCursor{0, 0, kSide, kSide, 0, 0, 7, 5, pattern, pattern};
}

void BM_PlaceWrap(benchmark::State& state) {
    OwnedLayer l(kSide, kSide);
    const TileCursor cursor = wholeLayerCursor(kPatternWrap);
    RandomGenerator random;
    timeAgainstLimit(state, kGridBytes, [] {}, [&] { placeTiles(l.layer, cursor, 0, 0, random); });
}

void BM_PlaceRandom(benchmark::State& state) {
    OwnedLayer l(kSide, kSide);
    const TileCursor cursor = wholeLayerCursor(kPatternRandom);
    RandomGenerator random;
    timeAgainstLimit(state, kGridBytes, [] {}, [&] { placeTiles(l.layer, cursor, 0, 0, random); });
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSide * kSide, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RandomizeSubLayer(benchmark::State& state) {
    OwnedLayer l(kSide, kSide);
    addSubLayer(l.layer, 4, 0);
    RandomGenerator random;
    timeAgainstLimit(state, size_t{kSide} * kSide * 4, [] {},
                     [&] { randomizeSubLayer(*l.layer.subLayers.first, 0, 99, random); });
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSide * kSide, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define KESP_GRID_BENCHMARK(name) \
    BENCHMARK(name)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond)
KESP_GRID_BENCHMARK(BM_FillLayer);
KESP_GRID_BENCHMARK(BM_ClearLayer);
KESP_GRID_BENCHMARK(BM_ResizeGrow);
KESP_GRID_BENCHMARK(BM_ResizeShrink);
KESP_GRID_BENCHMARK(BM_PlaceWrap);
KESP_GRID_BENCHMARK(BM_PlaceRandom);
KESP_GRID_BENCHMARK(BM_RandomizeSubLayer);

}  // namespace
}  // namespace kesp
