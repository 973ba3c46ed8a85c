// libFuzzer target: the map reader over any bytes. Every input must load without a
// sanitizer report, leave the map consistent and give back every byte it took once the map
// is released; a broken invariant aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mapfile/map_reader.h"
#include "tests/fuzz/live_heap_bytes.h"
#include "tests/host/layer_invariants.h"
#include "mapfile/owned_map.h"

namespace {

using namespace kesp;

const std::string& inputFile() {
    static const std::string name = "/tmp/kesp_fuzz_" + std::to_string(getpid()) + ".map";
    return name;
}

// Loads the input file into a map of its own, checks it, and releases it.
void loadAndCheck() {
    OwnedMap map;
    const char folder[256] = "/tmp/";
    // Custom origin: stored paths are identifiers, never opened.
    const MapReadSettings settings{7, PathRules{kOriginCustom, folder, folder, inputFile().c_str()}, 0,
                                   [](Tileset&, void*) -> bool { std::abort(); }, nullptr, nullptr};
    KespIStream in(inputFile().c_str());
    readMap(in, map.content(), settings);
    const std::string broken = test::brokenLayerInvariant(*map.layers);
    if (!broken.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(inputFile().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // The heap is the process's: a one-time allocation elsewhere (the fuzzer's own threads,
    // a library's first use) can fall between the two counts. An input that keeps memory
    // keeps it on every load, so a load that seems to keep some is tried once more, and
    // only a second one that keeps some too is a finding.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const size_t heldBefore = test::liveHeapBytes();
        loadAndCheck();
        if (test::liveHeapBytes() == heldBefore) return 0;
    }
    std::fprintf(stderr, "memory held after the map was released\n");
    std::abort();
}
