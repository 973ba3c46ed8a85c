// A map file the system cannot read whole (a bad sector, a share that went away) fails to
// load wherever the reading stops, instead of passing for a file that ends early; the map
// keeps what the reader had taken, as after any fault, and holds its invariants.
#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/file_faults.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

using Triggers = std::vector<int32_t>;

TEST(LoadReadError, EveryFailedReadFailsTheLoad) {
    const ScratchFile file;
    MapFileHost saver;
    saver.fillRichMap();
    Layer& large = saver.addLayer(200, 100);  // past the stream's read buffer
    large.tiles[large.width * large.height - 1] = Tile{1, 2};
    saver.map().compressionLevel = 0;
    ASSERT_EQ(saver.save(file.name()), Triggers{condition::kFileSaved});

    int reads = 0;
    {
        MapFileHost loader;
        const FileFaults counting(0, 0, 0, 0);
        ASSERT_EQ(loader.load(file.name()), Triggers{condition::kFileLoaded});
        reads = counting.counts().reads;
    }
    ASSERT_GE(reads, 3);  // the sweep must meet the file at several points
    // The last read is the one that finds the end of the file: when it fails, every byte
    // has arrived already, and the load succeeds.
    for (int n = 1; n <= reads; ++n) {
        MapFileHost loader;
        const FileFaults faults(0, 0, 0, n);
        const int32_t outcome = n < reads ? condition::kLoadingFileFailed : condition::kFileLoaded;
        EXPECT_EQ(loader.load(file.name()), Triggers{outcome}) << "read " << n;
        EXPECT_EQ(faults.counts().reads, n) << "a read after the failed one " << n;
        expectInvariants(loader.map());
    }
}

}  // namespace
}  // namespace kesp::test
