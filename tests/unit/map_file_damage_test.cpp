// Damaged and hostile map files: every prefix and every single-byte change of a rich file,
// and files declaring counts, sizes and lengths far beyond what they hold. Each load must
// raise exactly one trigger and leave a consistent map.
#include <gtest/gtest.h>
#include <zlib.h>

#include "mapfile/map_file_format.h"
#include "tests/unit/map_bytes.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

std::vector<uint8_t> richFile() {
    MapFileHost h;
    h.fillRichMap();
    ScratchFile file;
    h.save(file.name());
    return file.bytes();
}

void expectOneTriggerAndInvariants(MapFileHost& h, const ScratchFile& file) {
    const std::vector<int32_t> raised = h.load(file.name());
    ASSERT_EQ(raised.size(), 1u);
    ASSERT_TRUE(raised[0] == condition::kFileLoaded || raised[0] == condition::kLoadingFileFailed);
    expectInvariants(h.map());
}

TEST(MapFileDamage, EveryPrefixLoads) {
    const std::vector<uint8_t> rich = richFile();
    MapFileHost h;
    ScratchFile file;
    for (size_t length = 0; length <= rich.size(); ++length) {
        SCOPED_TRACE(length);
        file.write(std::vector<uint8_t>(rich.begin(), rich.begin() + length));
        expectOneTriggerAndInvariants(h, file);
        if (HasFatalFailure()) return;
    }
}

TEST(MapFileDamage, EverySingleByteChangeLoads) {
    const std::vector<uint8_t> rich = richFile();
    MapFileHost h;
    ScratchFile file;
    for (size_t at = 0; at < rich.size(); ++at) {
        for (uint8_t change : {0xFF, 0x01, 0x80}) {
            SCOPED_TRACE(testing::Message() << at << " ^ " << int(change));
            std::vector<uint8_t> damaged = rich;
            damaged[at] ^= change;
            file.write(damaged);
            expectOneTriggerAndInvariants(h, file);
            if (HasFatalFailure()) return;
        }
    }
}

// A layer entry of the written version with the given size, followed by its data blocks.
MapBytes layerEntry(uint32_t width, uint32_t height, const MapBytes& dataBlocks, uint32_t blockCount) {
    return MapBytes()
        .u32(width).u32(height).u16(16).u16(16).u8(0).u8(0xFF).u32(0).u32(0).f32(1).f32(1)
        .u8(0).u8(0).u8(1).f32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(blockCount).bytes(dataBlocks.data);
}

MapBytes layers(const MapBytes& entries, uint32_t count = 1) { return MapBytes().u16(count).bytes(entries.data); }

TEST(MapFileDamage, HugeCountsSizesAndLengths) {
    struct Case {
        const char* what;
        MapBytes file;
    };
    const MapBytes small = MapBytes().u32(4).text("abcd");
    const Case cases[] = {
        {"65535 layers, none there", MapBytes().header(kWrittenVersion).block("LAYR", layers(MapBytes(), 0xFFFF))},
        {"255 tilesets, none there", MapBytes().header(kWrittenVersion).block("TILE", MapBytes().u8(0xFF))},
        {"65535 properties, none there", MapBytes().header(kWrittenVersion).block("MAP ", MapBytes().u16(0xFFFF))},
        {"text of 4 GiB", MapBytes().header(kWrittenVersion).block("MAP ", MapBytes().u16(1).shortText("t").u8(2).u32(0xFFFFFFFF))},
        {"grid of 2^64 cells", MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(0xFFFFFFFF, 0xFFFFFFFF, MapBytes().id("MAIN").bytes(small.data), 1)))},
        {"grid of 4 GiB", MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(0x10000, 0x8000, MapBytes().id("MAIN").bytes(small.data), 1)))},
        {"grid of 3 GiB", MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(0xC000, 0x4000, MapBytes().id("MAIN").bytes(small.data), 1)))},
        {"sub-layer of 8-byte cells beyond 4 GiB",
         MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(0x8000, 0x8000, MapBytes().id("DATA").u8(8).u32(0).bytes(small.data), 1)))},
        {"255 sub-layers of a big layer",
         MapBytes().header(kWrittenVersion).block("LAYR", layers(layerEntry(0x1000, 0x1000, MapBytes(), 0xFF)))},
        {"compressed size beyond the file", MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(4, 4, MapBytes().id("MAIN").u32(0xFFFFFFF0).text("xyz"), 1)))},
        {"skipped data block of 4 GiB", MapBytes().header(kWrittenVersion).block(
             "LAYR", layers(layerEntry(4, 4, MapBytes().id("JUNK").u32(0xFFFFFFFF), 1)))},
        {"block size of 4 GiB, skipped", MapBytes().header(kWrittenVersion).id("TILE").u32(0xFFFFFFFF).u8(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFile file;
        file.write(c.file.data);
        MapFileHost h;
        if (std::string(c.what).find("skipped") != std::string::npos) h.map().blockOptions = 2;
        expectOneTriggerAndInvariants(h, file);
    }
}

// A compressed payload as a data block stores it: its size, then the first `kept` bytes of
// the zlib stream of raw at the level (0 stores the bytes as they are, so a cut stream
// still inflates to a known prefix).
MapBytes payload(const std::vector<uint8_t>& raw, int level, size_t kept = SIZE_MAX) {
    std::vector<uint8_t> z(compressBound(raw.size()));
    uLongf length = z.size();
    EXPECT_EQ(compress2(z.data(), &length, raw.data(), raw.size(), level), Z_OK);
    z.resize(std::min<size_t>(length, kept));
    return MapBytes().u32(static_cast<uint32_t>(z.size())).bytes(z);
}

TEST(MapFileDamage, GridsArePayloadThenWhatNewCellsHold) {
    // A 3 x 1 layer with one data block: what the payload gave, then the bytes of new cells
    // (empty tiles 0xFF 0xFF, sub-layer defaults), also from inside a cell the payload cut.
    struct Case {
        const char* what;
        MapBytes block;
        std::vector<uint8_t> grid;  // the tiles, or the sub-layer's cells when it has one
    };
    const std::vector<uint8_t> raw = {1, 2, 3, 4, 5};
    const Case cases[] = {
        {"tiles, stream ending inside a cell", MapBytes().id("MAIN").bytes(payload(raw, 6).data),
         {1, 2, 3, 4, 5, 0xFF}},
        {"tiles, stream cut after 3 bytes", MapBytes().id("MAIN").bytes(payload(raw, 0, 2 + 5 + 3).data),
         {1, 2, 3, 0xFF, 0xFF, 0xFF}},
        {"tiles, damaged stream header", MapBytes().id("MAIN").u32(4).u32(0x12345678), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"tiles, no payload", MapBytes().id("MAIN").u32(0), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"1-byte cells, no payload", MapBytes().id("DATA").u8(1).u32(0x1277).u32(0), {0x77, 0x77, 0x77}},
        {"2-byte cells, stream ending inside a cell", MapBytes().id("DATA").u8(2).u32(0x2211).bytes(payload({7, 8, 9}, 9).data),
         {7, 8, 9, 0x22, 0x11, 0x22}},
        {"6-byte cells in 8-byte slots, stream cut after 3 bytes",
         MapBytes().id("DATA").u8(6).u32(0x44332211).bytes(payload(raw, 0, 2 + 5 + 3).data),
         {1, 2, 3, 0x44, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0}},
        {"4-byte cells, stream ending inside a cell", MapBytes().id("DATA").u8(4).u32(0x44332211).bytes(payload(raw, 1).data),
         {1, 2, 3, 4, 5, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFile scratch;
        scratch.write(MapBytes().header(kWrittenVersion).block("LAYR", layers(layerEntry(3, 1, c.block, 1))).data);
        MapFileHost h;
        EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
        ASSERT_EQ(arrayCount(*h.map().layers), 1u);
        const Layer& layer = h.map().layers->first[0];
        ASSERT_EQ(layer.width, 3u);
        const bool sub = layer.subLayers.first != layer.subLayers.last;
        const uint8_t* grid = sub ? layer.subLayers.first[0].cells : reinterpret_cast<const uint8_t*>(layer.tiles);
        EXPECT_EQ(std::vector<uint8_t>(grid, grid + c.grid.size()), c.grid);
        if (sub) {
            EXPECT_EQ(layer.tiles[2].column, 0xFF);
        }
    }
}

TEST(MapFileDamage, SizesBeyondWhatTheFileCanHoldLeaveTheLayerEmpty) {
    // 3 GiB of tiles declared by a file of a few dozen bytes: the layer stays without grid.
    const MapBytes file = MapBytes().header(kWrittenVersion).block(
        "LAYR", layers(layerEntry(0xC000, 0x4000, MapBytes().id("MAIN").u32(4).text("abcd"), 1)));
    ScratchFile scratch;
    scratch.write(file.data);
    MapFileHost h;
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
    ASSERT_EQ(arrayCount(*h.map().layers), 1u);
    EXPECT_EQ(h.map().layers->first[0].width, 0u);
    EXPECT_EQ(h.map().layers->first[0].tiles, nullptr);
}

TEST(MapFileDamage, SubLayersTakeTheEntrysSizeWhenTheTilesBlockIsDamaged) {
    // "MAIX" instead of "MAIN": the tiles are skipped, the sub-layer still sizes the layer.
    const MapBytes file = MapBytes().header(kWrittenVersion).block(
        "LAYR", layers(layerEntry(3, 2, MapBytes().id("MAIX").u32(0).id("DATA").u8(1).u32(9).u32(0), 2)));
    ScratchFile scratch;
    scratch.write(file.data);
    MapFileHost h;
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
    expectInvariants(h.map());
    const Layer& layer = h.map().layers->first[0];
    EXPECT_EQ(layer.width, 3u);
    EXPECT_EQ(layer.tiles[5].column, 0xFF);
    EXPECT_EQ(layer.subLayers.first[0].cells[5], 9);
}

}  // namespace
}  // namespace kesp::test
