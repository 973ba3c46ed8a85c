// The seed corpus of the map reader's fuzz target: files that load, covering every
// version, block and entry kind. Every seed must load; with KESP_FUZZ_SEEDS naming a
// folder, the seeds are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/unit/map_file_fixture.h"
#include "tests/unit/map_file_samples.h"

namespace kesp::test {
namespace {

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> all;
    for (uint32_t version = 256; version <= 261; ++version) all.push_back(versionSample(version).data);
    for (uint32_t options : {0u, 1u, 2u, 4u, 7u}) {
        for (int8_t level : {0, 6}) {
            MapFileHost h;
            h.fillRichMap();
            h.map().blockOptions = options;
            h.map().compressionLevel = level;
            ScratchFile file;
            h.save(file.name());
            all.push_back(file.bytes());
        }
    }
    return all;
}

TEST(MapFileFuzzSeeds, EverySeedLoads) {
    const char* folder = std::getenv("KESP_FUZZ_SEEDS");
    int index = 0;
    for (const auto& seed : seeds()) {
        ScratchFile file;
        file.write(seed);
        MapFileHost h;
        EXPECT_EQ(h.load(file.name()), std::vector<int32_t>{condition::kFileLoaded}) << index;
        expectInvariants(h.map());
        if (folder) {
            std::ofstream out(std::string(folder) + "/seed" + std::to_string(index) + ".map", std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
            ASSERT_TRUE(out.good());
        }
        ++index;
    }
}

}  // namespace
}  // namespace kesp::test
