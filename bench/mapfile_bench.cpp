// Saving and loading a map of 8 layers of 1024 x 1024 tiles with two sub-layers each,
// against compress2 / uncompress of the same grids at the same level in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/map_writer.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/property_map.h"
#include "mapfile/owned_map.h"

namespace {

using namespace kesp;

using BenchMap = kesp::OwnedMap;

// Mostly a few tile values in long runs, with some noise, as drawn maps are.
void fillRealistic(BenchMap& map) {
    // The seed is fixed, so separate runs measure the same map.
    uint32_t state = 1;
    // The assignment comes first, then the shift, then the mask: each draw advances the state
    // modulo 2^32 and yields its bits 16 to 30, a value from 0 to 32767.
    auto draw = [&state] { return (state = state * 214013 + 2531011) >> 16 & 0x7FFF; };
    for (int i = 0; i < 8; ++i) {
        Layer* layer = addLayer(*map.layers, 16, 16, 1024, 1024);
        addSubLayer(*layer, 1, 0);
        addSubLayer(*layer, 2, 0);
        for (uint32_t c = 0; c < 1024 * 1024; ++c) {
            // About one cell in sixteen is noise. A noisy cell takes three further draws and a
            // plain one none, so adding or dropping a draw changes the cells that follow.
            const bool noise = draw() % 16 == 0;
            // Plain tiles run for 4096 cells, four whole rows: cells 0 to 4095 get 0, 4096 to 8191
            // get 1, the next run 2, then 0 again.
            layer->tiles[c] = noise ? Tile{static_cast<uint8_t>(draw() % 16), static_cast<uint8_t>(draw() % 16)}
                                    : Tile{static_cast<uint8_t>((c / 4096) % 3), 0};
            layer->subLayers.first[0].cells[c] = noise ? static_cast<uint8_t>(draw()) : 1;
            // Cells here are two bytes wide, hence 2 * c. Only the first byte is written: 5 in the
            // left half of a row, 9 in the right.
            layer->subLayers.first[1].cells[2 * c] = static_cast<uint8_t>(c % 1024 < 512 ? 5 : 9);
        }
    }
}

// A view into the map's own memory: it must not outlive the map or a reallocation of its grids.
struct Grid {
    const uint8_t* data;
    uint32_t size;
};

// Each layer's tiles come first, then its sub-layers' cells, so the source map gives 8 * 3 = 24
// grids. Both benchmarks size a buffer from the front entry, which relies on no later grid being
// larger.
std::vector<Grid> gridsOf(const BenchMap& map) {
    std::vector<Grid> grids;
    for (const Layer* l = map.layers->first; l != map.layers->last; ++l) {
        grids.push_back({reinterpret_cast<const uint8_t*>(l->tiles), l->width * l->height * 2});
        for (const SubLayer* s = l->subLayers.first; s != l->subLayers.last; ++s)
            grids.push_back({s->cells, (s->width * s->height) << s->slotShift});
    }
    return grids;
}

// Built on the first call and kept until the process ends. The benchmarks first call it before
// their timed loops, so filling the map is not measured.
BenchMap& sourceMap() {
    static BenchMap* map = [] {
        auto* m = new BenchMap;
        fillRealistic(*m);
        return m;
    }();
    return *map;
}

// The process id keeps concurrent runs apart, while the name stays the same within one run, so a
// load opens what save wrote.
std::string fileName() { return "/tmp/kesp_bench_" + std::to_string(getpid()) + ".map"; }

const char kNoFolder[256] = "";
const PathRules kRules{kOriginCustom, kNoFolder, kNoFolder, ""};

void save(BenchMap& map, int level) {
    KespOStream out(fileName().c_str(), level);
    writeMap(out, map.content(), kWithLayers, kRules);
}

void BM_SaveMap(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::vector<Grid> grids = gridsOf(sourceMap());
    std::vector<uint8_t> buffer(compressBound(grids.front().size));
    kesp::bench::runAgainstLimit(
        state, "ratio_to_compress2", [&] { save(sourceMap(), level); },
        [&] {
            for (const Grid& g : grids) {
                // compress2 takes the buffer's capacity in length and overwrites it with the
                // compressed size, so it is set again for each grid.
                uLongf length = buffer.size();
                compress2(buffer.data(), &length, g.data, g.size, level);
                benchmark::DoNotOptimize(buffer.data());
            }
        });
}

void BM_LoadMap(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::vector<Grid> grids = gridsOf(sourceMap());
    std::vector<std::vector<uint8_t>> payloads;
    for (const Grid& g : grids) {
        std::vector<uint8_t> z(compressBound(g.size));
        uLongf length = z.size();
        compress2(z.data(), &length, g.data, g.size, level);
        z.resize(length);
        payloads.push_back(std::move(z));
    }
    std::vector<uint8_t> destination(grids.front().size);
    save(sourceMap(), level);
    BenchMap loaded;
    const MapReadSettings settings{kWithLayers, kRules, 0, [](Tileset&, void*) { return true; }, nullptr,
                                   nullptr};
    // The state's loop can run only once, so its time is kept and divided by both limits below. It
    // must run first, because recordRatio repeats a limit as often as this loop ran.
    const double ours = kesp::bench::secondsOfLoop(state, [&] {
        KespIStream in(fileName().c_str());
        benchmark::DoNotOptimize(readMap(in, loaded.content(), settings));
    });
    // Into one buffer used over and over: the decompressor alone.
    kesp::bench::recordRatio(state, "ratio_to_uncompress", ours, [&] {
        for (size_t i = 0; i < payloads.size(); ++i) {
            uLongf length = grids[i].size;
            uncompress(destination.data(), &length, payloads[i].data(), payloads[i].size());
            benchmark::DoNotOptimize(destination.data());
        }
    });
    // Into newly allocated grids, all held until the next round frees them, as a load must
    // do: the decompressor plus the memory's cost.
    std::vector<void*> fresh(payloads.size(), nullptr);
    kesp::bench::recordRatio(state, "ratio_to_uncompress_fresh", ours, [&] {
        // In the first round the pointers are null, which free ignores; later rounds release the
        // previous round's grids.
        for (void*& grid : fresh) std::free(grid);
        for (size_t i = 0; i < payloads.size(); ++i) {
            fresh[i] = std::malloc(grids[i].size);
            uLongf length = grids[i].size;
            uncompress(static_cast<Bytef*>(fresh[i]), &length, payloads[i].data(), payloads[i].size());
            benchmark::DoNotOptimize(fresh[i]);
        }
    });
    for (void* grid : fresh) std::free(grid);
    std::remove(fileName().c_str());
}

BENCHMARK(BM_SaveMap)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadMap)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
