// Saving never damages the file it replaces: a save that fails anywhere (a write, the flush
// to the disk, the replacement, a full disk, a missing folder, a read-only target) raises
// "Saving file failed" and leaves the old file byte for byte as it was, with no temporary
// file beside it; a save that succeeds writes the bytes the map file writer gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mapfile/kesp_ostream.h"
#include "mapfile/map_save.h"
#include "mapfile/map_writer.h"
#include "tests/unit/file_faults.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Triggers = std::vector<int32_t>;

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

Bytes bytesOf(const std::string& path) {
    Bytes bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

// A map whose save takes many writes: every kind of content, and large grids stored
// uncompressed, which go to the file past the stream's write buffer.
void fillLargeMap(MapFileHost& h) {
    h.fillRichMap();
    for (int layer = 0; layer < 3; ++layer) {
        Layer& large = h.addLayer(300, 200);
        for (uint32_t i = 0; i < 300 * 200; ++i) large.tiles[i] = Tile{static_cast<uint8_t>(i), static_cast<uint8_t>(layer)};
    }
    h.map().compressionLevel = 0;
}

// The bytes the writer gives for the map, written straight through a stream.
Bytes writerBytes(MapFileHost& h, const std::string& path) {
    MapRecord& m = h.map();
    const MapContent content{*m.layers, *m.tilesets, m.currentTileset, *m.mapProperties, m.defaultTileWidth,
                             m.defaultTileHeight};
    {
        KespOStream out(path.c_str(), m.compressionLevel);
        writeMap(out, content, m.blockOptions, PathRules{m.tilesetOrigin, m.appPath, m.userPath, path.c_str()});
        EXPECT_TRUE(out.finish());
    }
    const Bytes bytes = bytesOf(path);
    std::remove(path.c_str());
    return bytes;
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(folder.c_str(), 0700);
        MapFileHost previous;
        previous.addLayer(4, 3);
        ASSERT_EQ(previous.save(target.c_str()), Triggers{condition::kFileSaved});
        oldBytes = bytesOf(target);
        fillLargeMap(saver);
    }
    void TearDown() override {
        for (const std::string& f : {target, temporary, other}) std::remove(f.c_str());
        rmdir(folder.c_str());
    }
    void expectOldFileKept(const std::string& what) {
        EXPECT_EQ(bytesOf(target), oldBytes) << what;
        EXPECT_FALSE(exists(temporary)) << what;
    }

    const std::string folder = "/tmp/kesp_safe_save_" + std::to_string(getpid());
    const std::string target = folder + "/map.bin";
    const std::string temporary = target + kSavingSuffix;
    const std::string other = folder + "/other.bin";
    Bytes oldBytes;
    MapFileHost saver;
};

TEST_F(SafeSave, EveryFailedWriteKeepsTheOldFile) {
    int writes = 0;
    {
        const FileFaults counting(0, 0, 0);
        ASSERT_EQ(saver.save(other.c_str()), Triggers{condition::kFileSaved});
        writes = counting.counts().writes;
    }
    ASSERT_GE(writes, 6);  // the sweep below must meet the file at several points
    for (int n = 1; n <= writes; ++n) {
        const FileFaults faults(n, 0, 0);
        EXPECT_EQ(saver.save(target.c_str()), Triggers{condition::kSavingFileFailed}) << n;
        EXPECT_EQ(faults.counts().writes, n) << "a write after the failed one " << n;
        EXPECT_EQ(faults.counts().renames, 0) << n;
        expectOldFileKept("write " + std::to_string(n));
    }
}

TEST_F(SafeSave, FailedFlushOrReplacementKeepsTheOldFile) {
    struct Case { const char* what; int failSync; int failRename; };
    const Case cases[] = {{"flush to the disk", 1, 0}, {"replacement", 0, 1}};
    for (const Case& c : cases) {
        const FileFaults faults(0, c.failSync, c.failRename);
        EXPECT_EQ(saver.save(target.c_str()), Triggers{condition::kSavingFileFailed}) << c.what;
        expectOldFileKept(c.what);
    }
}

TEST_F(SafeSave, SuccessReplacesTheFileWithTheWritersBytes) {
    const Bytes expected = writerBytes(saver, other);
    ASSERT_GT(expected.size(), oldBytes.size());
    ASSERT_EQ(saver.save(target.c_str()), Triggers{condition::kFileSaved});
    EXPECT_EQ(bytesOf(target), expected);
    EXPECT_FALSE(exists(temporary));
}

TEST_F(SafeSave, MissingFolderFailsAndCreatesNothing) {
    const std::string missing = folder + "/missing";
    EXPECT_EQ(saver.save((missing + "/map.bin").c_str()), Triggers{condition::kSavingFileFailed});
    EXPECT_FALSE(exists(missing));
}

TEST_F(SafeSave, ReadOnlyTargetIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write a read-only file: run as another user to test this";
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(saver.save(target.c_str()), Triggers{condition::kSavingFileFailed});
    expectOldFileKept("read-only target");
}

// On a real disk that fills up: scripts/small-disk.sh mounts a 256 KiB tmpfs for the test
// run where it may. A map of two 512 x 512 layers stored uncompressed needs twice that.
TEST(SafeSaveOnFullDisk, FullDiskKeepsTheOldFile) {
    const char* disk = std::getenv("KESP_SMALL_DISK");
    if (!disk || !exists(std::string(disk) + "/mounted"))
        GTEST_SKIP() << "no small disk mounted (scripts/small-disk.sh needs root): the full-disk save is not tested";
    const std::string target = std::string(disk) + "/map.bin";
    MapFileHost previous;
    previous.fillRichMap();
    ASSERT_EQ(previous.save(target.c_str()), Triggers{condition::kFileSaved});
    const Bytes oldBytes = bytesOf(target);

    MapFileHost large;
    large.addLayer(512, 512);
    large.addLayer(512, 512);
    large.map().compressionLevel = 0;
    EXPECT_EQ(large.save(target.c_str()), Triggers{condition::kSavingFileFailed});
    EXPECT_EQ(bytesOf(target), oldBytes);
    EXPECT_FALSE(exists(target + kSavingSuffix));

    // The space the failed save took is free again: a small save still fits.
    EXPECT_EQ(previous.save(target.c_str()), Triggers{condition::kFileSaved});
    EXPECT_EQ(bytesOf(target), oldBytes);
    std::remove(target.c_str());
}

}  // namespace
}  // namespace kesp::test
