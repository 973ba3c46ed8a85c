// libFuzzer target: the map reader over any bytes. Every input must load without a
// sanitizer report, leave the map consistent and give back every block the product took
// once the map is released; a broken invariant or a block held aborts.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mapfile/map_reader.h"
#include "mapfile/owned_map.h"
#include "tests/fuzz/product_held_blocks.h"
#include "tests/host/layer_invariants.h"

namespace {

using namespace kesp;

// The reader reads files through the operating system's file seam, so each input is put in a
// file that lives in memory alone: it has no name in any folder, and no other process (a
// second fuzzing worker, another test run) can meet it.
struct InputFile {
    int descriptor = memfd_create("kesp_fuzz_input", 0);
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);

    bool hold(const uint8_t* data, size_t size) const {
        if (descriptor < 0 || ftruncate(descriptor, 0) != 0) return false;
        for (size_t done = 0; done < size;) {
            const ssize_t wrote = pwrite(descriptor, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0) return false;
            done += static_cast<size_t>(wrote);
        }
        return true;
    }
};

const InputFile& inputFile() {
    static const InputFile file;
    return file;
}

// Loads the input file into a map of its own, checks it, and releases it.
void loadAndCheck() {
    OwnedMap map;
    const char folder[256] = "/tmp/";
    // Custom origin: stored paths are identifiers, never opened.
    const MapReadSettings settings{7, PathRules{kOriginCustom, folder, folder, inputFile().path.c_str()}, 0,
                                   [](Tileset&, void*) -> bool { std::abort(); }, nullptr, nullptr};
    KespIStream in(inputFile().path.c_str());
    readMap(in, map.content(), settings);
    const std::string broken = test::brokenLayerInvariant(*map.layers);
    if (!broken.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", broken.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!inputFile().hold(data, size)) {
        std::perror("fuzz: the input's file in memory");
        std::abort();
    }
    const test::ProductBlocks before = test::productHeldBlocks();
    loadAndCheck();
    test::requireNothingHeldSince(before, "after the map was released");
    return 0;
}
