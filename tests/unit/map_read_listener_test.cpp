// What the map reader tells a listener: each finding with the offset of the item it
// concerns, and a load with a listener that reads exactly as one without.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/map_writer.h"
#include "mapfile/owned_map.h"
#include "tests/unit/map_bytes.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

// Keeps what the reader tells it in the order it was told, so a test can compare the whole
// sequence. Of a report only the finding and the offset are kept.
struct Heard : MapReadListener {
    void block(uint32_t id, uint32_t offset, uint32_t size) override { blocks.push_back({id, offset, size}); }
    void report(const MapReadReport& r) override { reports.push_back({r.finding, r.offset}); }
    struct Block {
        uint32_t id, offset, size;
    };
    struct Report {
        MapReadFinding finding;
        uint32_t offset;
        // Lets EXPECT_EQ compare whole vectors of reports, which also catches a missing, extra or
        // misplaced one.
        bool operator==(const Report&) const = default;
    };
    std::vector<Block> blocks;
    std::vector<Report> reports;
};

// Reads the bytes through a real file and returns whether the load succeeded; a null listener
// means a load nobody listens to. The map keeps what was read even when the result is false.
bool load(const std::vector<uint8_t>& bytes, OwnedMap& map, MapReadListener* listener) {
    ScratchFile file;
    file.write(bytes);
    KespIStream in(file.name());
    const char folder[256] = "/tmp/";
    // The callback accepts each tileset without touching it, and the custom origin leaves paths as
    // the file has them, so the outcome depends on the bytes alone.
    const MapReadSettings settings{7, PathRules{kOriginCustom, folder, folder, file.name()}, 0,
                                   [](Tileset&, void*) { return true; }, nullptr, nullptr};
    return readMap(in, map.content(), settings, listener);
}

// Turns a map into the bytes the writer gives for it, always with the same settings, so two maps
// can be compared by comparing their bytes.
std::vector<uint8_t> saved(OwnedMap& map) {
    ScratchFile file;
    {
        // The scope ends the stream's life before the file is read back, as the last bytes may sit
        // in its buffer until then.
        KespOStream out(file.name(), 6);
        writeMap(out, map.content(), 7, PathRules{kOriginCustom, "", "", file.name()});
    }
    return file.bytes();
}

// One layer entry with all the fields of version 261. The fixed part takes 8 + 4 + 2 + 16 + 3 + 4
// + 3 + 1 = 41 bytes, the last being the number of data blocks, which the caller must give to
// match dataBlocks.
MapBytes layerEntry(uint32_t width, uint32_t height, const MapBytes& dataBlocks, uint32_t blockCount) {
    return MapBytes()
        .u32(width).u32(height).u16(16).u16(16).u8(0).u8(0xFF).u32(0).u32(0).f32(1).f32(1)
        .u8(0).u8(0).u8(1).f32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(blockCount).bytes(dataBlocks.data);
}

// Level 0 stores the bytes uncompressed, so the stream's size can be worked out: 2 bytes of zlib
// header, 5 of stored-block header, the raw bytes and a 4-byte checksum. Four raw bytes make 15,
// and with the size field and the block id 23.
MapBytes zlibPayload(const std::vector<uint8_t>& raw, size_t kept = SIZE_MAX) {
    std::vector<uint8_t> z(compressBound(raw.size()));
    uLongf length = z.size();
    compress2(z.data(), &length, raw.data(), raw.size(), 0);
    // Cutting comes before the size is written, so the size field agrees with the shortened stream
    // and only the inflating can notice the loss. Keeping 2 + 5 + 2 bytes leaves two of the four
    // raw ones.
    z.resize(std::min<size_t>(length, kept));
    return MapBytes().u32(static_cast<uint32_t>(z.size())).bytes(z);
}

TEST(MapReadListener, FindingsAndWhereTheirItemsBegin) {
    using F = MapReadFinding;
    using R = Heard::Report;
    const MapBytes twoTiles = MapBytes().id("MAIN").bytes(zlibPayload({1, 2, 3, 4}).data);
    const MapBytes oneLayer = MapBytes().u16(1).bytes(layerEntry(2, 1, twoTiles, 1).data);
    // Offsets: the header takes 10 bytes, a block header 8, a layer entry 41 before its data
    // blocks, and the tiles block of two tiles 23.
    constexpr uint32_t kEntry = 41, kTiles = 23;
    struct Case {
        const char* what;
        MapBytes file;
        // Damage inside a block mostly still loads and is only reported, so the result and the
        // findings are expected separately.
        bool loads;
        std::vector<R> heard;
    };
    // Each offset is a sum of the parts before the item. The unknown block after a good one begins
    // at 10 + 8 + 2 + 41 + 23 = 84. A property "a" takes 7 bytes (2 of name, 1 of type, 4 of
    // value), so the second entry begins at 27. With the size field too large, the layers after it
    // still load without a finding, as the reader goes on from where the properties ended. The
    // refused grid would need 0xC000 x 0x4000 tiles of 2 bytes, about 1.6 GB, from a file under
    // 100 bytes.
    const Case cases[] = {
        {"clean", MapBytes().header(kWrittenVersion).block("LAYR", oneLayer), true, {}},
        {"not a map file", MapBytes().text("ACHTUNG?").u16(kWrittenVersion), false, {{F::kNotAMapFile, 0}}},
        {"a version after the written one", MapBytes().header(kWrittenVersion + 1), false, {{F::kUnsupportedVersion, 8}}},
        {"unknown block after a good one", MapBytes().header(kWrittenVersion).block("LAYR", oneLayer).block("JUNK", MapBytes()),
         false, {{F::kUnknownBlock, 10 + 8 + 2 + kEntry + kTiles}}},
        {"property of type 3", MapBytes().header(kWrittenVersion).block("MAP ", MapBytes().u16(2).shortText("a").u8(0).u32(1)
                                                                       .shortText("b").u8(3).u32(0)),
         false, {{F::kBadPropertyType, 10 + 8 + 2 + 7}}},
        {"header cut inside the size", MapBytes().header(kWrittenVersion).id("TILE").u8(1), true, {{F::kBlockHeaderCutShort, 10}}},
        {"zero id and bytes after it", MapBytes().header(kWrittenVersion).u32(0).u32(0).u32(7), true, {{F::kZeroBlockId, 10}}},
        {"size field too large", MapBytes().header(kWrittenVersion).id("MAP ").u32(9).u16(0).block("LAYR", oneLayer), true,
         {{F::kBlockSizeDiffers, 10}}},
        {"second property of a name", MapBytes().header(kWrittenVersion).block("MAP ", MapBytes().u16(2).shortText("a").u8(0).u32(1)
                                                                               .shortText("a").u8(0).u32(2)),
         true, {{F::kDuplicateProperty, 10 + 8 + 2 + 7}}},
        {"properties cut in the second entry", MapBytes().header(kWrittenVersion).id("MAP ").u32(20).u16(3).shortText("a").u8(0)
                                                   .u32(1).shortText("b").u8(0).u8(5),
         true, {{F::kPropertiesCutShort, 10 + 8 + 2 + 7}}},
        {"tilesets cut in the first of two", MapBytes().header(kWrittenVersion).id("TILE").u32(9).u8(2).u32(0xFF).u8(9).text("ab"),
         true, {{F::kTilesetsCutShort, 10 + 8 + 1}}},
        {"layers cut in the first of two", MapBytes().header(kWrittenVersion).id("LAYR").u32(99).u16(2).u32(2).u32(1), true,
         {{F::kLayersCutShort, 10 + 8 + 2}}},
        {"tiles inflating to half the grid",
         MapBytes().header(kWrittenVersion).block("LAYR", MapBytes().u16(1).bytes(
             layerEntry(2, 2, MapBytes().id("MAIN").bytes(zlibPayload({1, 2, 3, 4}).data), 1).data)),
         true, {{F::kTilesShort, 10 + 8 + 2 + kEntry}}},
        {"cells cut inside the stream",
         MapBytes().header(kWrittenVersion).block("LAYR", MapBytes().u16(1).bytes(
             layerEntry(2, 1, MapBytes().bytes(twoTiles.data).id("DATA").u8(2).u32(0)
                                  .bytes(zlibPayload({5, 6, 7, 8}, 2 + 5 + 2).data), 2).data)),
         true, {{F::kCellsShort, 10 + 8 + 2 + kEntry + kTiles}}},
        {"unknown data block", MapBytes().header(kWrittenVersion).block("LAYR", MapBytes().u16(1).bytes(
             layerEntry(2, 1, MapBytes().bytes(twoTiles.data).id("JUNK").u32(1).u8(0), 2).data)),
         true, {{F::kUnknownDataBlock, 10 + 8 + 2 + kEntry + kTiles}}},
        {"no tiles block", MapBytes().header(kWrittenVersion).block("LAYR", MapBytes().u16(1).bytes(layerEntry(2, 1, MapBytes(), 0).data)),
         true, {{F::kNoTilesBlock, 10 + 8 + 2}}},
        {"grid beyond what the file can hold", MapBytes().header(kWrittenVersion).block("LAYR", MapBytes().u16(1).bytes(
             layerEntry(0xC000, 0x4000, MapBytes().bytes(twoTiles.data), 1).data)),
         true, {{F::kGridRefused, 10 + 8 + 2 + kEntry}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedMap map;
        Heard heard;
        EXPECT_EQ(load(c.file.data, map, &heard), c.loads);
        // The full list must match, so the clean file also proves that no finding is raised
        // without cause.
        EXPECT_EQ(heard.reports, c.heard);
    }
}

TEST(MapReadListener, HearsEachBlockWithItsOffsetAndSize) {
    const MapBytes file = MapBytes().header(kWrittenVersion).block("MAP ", MapBytes().u16(0)).block("TILE", MapBytes().u8(0));
    OwnedMap map;
    Heard heard;
    ASSERT_TRUE(load(file.data, map, &heard));
    ASSERT_EQ(heard.blocks.size(), 2u);
    EXPECT_EQ(heard.blocks[1].id, blockId("TILE"));
    // The offset is that of the block's own header: 10 for the file header, then 8 + 2 for the
    // "MAP " block. The size leaves the header out, so the lone count byte gives 1.
    EXPECT_EQ(heard.blocks[1].offset, 10u + 8 + 2);
    EXPECT_EQ(heard.blocks[1].size, 1u);
}

// Every prefix and every inverted byte of a rich file loads the same map with a listener as
// without one.
TEST(MapReadListener, ListeningChangesNothingTheReaderDoes) {
    MapFileHost h;
    h.fillRichMap();
    ScratchFile file;
    h.save(file.name());
    const std::vector<uint8_t> rich = file.bytes();
    std::vector<std::vector<uint8_t>> variants;
    // The prefixes begin with the empty file and grow by three bytes at a time, which keeps the
    // number of loads down yet still cuts inside fields of every width.
    for (size_t length = 0; length <= rich.size(); length += 3) variants.emplace_back(rich.begin(), rich.begin() + length);
    for (size_t at = 0; at < rich.size(); at += 2) {
        variants.push_back(rich);
        // Each variant has a single byte inverted, at an even offset, and is otherwise the whole
        // file.
        variants.back()[at] ^= 0xFF;
    }
    for (size_t i = 0; i < variants.size(); ++i) {
        OwnedMap quiet, heard;
        Heard listener;
        // Many variants fail to load, and that is fine: the two loads only have to agree.
        ASSERT_EQ(load(variants[i], quiet, nullptr), load(variants[i], heard, &listener)) << i;
        // Checked after failed loads too, since a partly read map must also come out the same.
        ASSERT_EQ(saved(quiet), saved(heard)) << i;
    }
}

}  // namespace
}  // namespace kesp::test
