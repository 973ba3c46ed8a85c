// libFuzzer target: the map reader over any bytes. Every input must load without a
// sanitizer report and leave the map consistent; a broken invariant aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mapfile/map_reader.h"
#include "tests/host/standalone_map.h"

namespace {

using namespace kesp;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void checkInvariants(const LayerList& layers) {
    for (const Layer* l = layers.first; l != layers.last; ++l) {
        const bool cells = l->width != 0 && l->height != 0;
        require((l->tiles != nullptr) == cells, "grid exactly when both sizes are non-zero");
        require(cells || (l->width | l->height) == 0, "an empty layer is 0 x 0");
        for (const SubLayer* s = l->subLayers.first; s != l->subLayers.last; ++s) {
            require(s->width == l->width && s->height == l->height, "sub-layer of its layer's size");
            require((s->cells != nullptr) == cells, "cells exactly when the layer has cells");
        }
    }
}

const std::string& inputFile() {
    static const std::string name = "/tmp/kesp_fuzz_" + std::to_string(getpid()) + ".map";
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(inputFile().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    test::StandaloneMap map;
    const char folder[256] = "/tmp/";
    // Custom origin: stored paths are identifiers, never opened.
    const MapReadSettings settings{7, PathRules{kOriginCustom, folder, folder, inputFile().c_str()}, 0,
                                   [](Tileset&, void*) { std::abort(); }, nullptr};
    KespIStream in(inputFile().c_str());
    readMap(in, map.content, settings);
    checkInvariants(*map.layers);
    return 0;
}
