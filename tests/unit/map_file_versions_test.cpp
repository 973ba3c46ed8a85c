// Files of every accepted version, built by hand from the format's tables, and what each
// loads.
#include <gtest/gtest.h>

#include "tests/unit/map_bytes.h"
#include "tests/unit/map_file_fixture.h"
#include "tests/unit/map_file_samples.h"

namespace kesp::test {
namespace {

// Fields a version lacks must end up at a known value, so the expectations below switch at the
// version that adds each field.
TEST(MapFileVersions, EachVersionLoadsWhatItCarries) {
    for (uint32_t version = 256; version <= 261; ++version) {
        SCOPED_TRACE(version);
        ScratchFile scratch;
        scratch.write(versionSample(version).data);
        MapFileHost h;
        // Neither 16 x 16 side equals the 20 x 10 that files before 259 store, so the checks can
        // tell a default the file set from one it left alone.
        h.map().defaultTileWidth = 16;
        h.map().defaultTileHeight = 16;
        ASSERT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
        expectInvariants(h.map());
        ASSERT_EQ(arrayCount(*h.map().layers), 1u);
        const Layer& layer = h.map().layers->first[0];
        EXPECT_EQ(layer.width, 2u);
        EXPECT_EQ(layer.height, 1u);
        // The sample's tile bytes 1, 2, 3, 4 are column and row in turn, so the second tile is
        // column 3, row 4.
        EXPECT_EQ(layer.tiles[0].column, 1);
        EXPECT_EQ(layer.tiles[1].row, 4);
        EXPECT_EQ(layer.tilesetIndex, 3);
        EXPECT_EQ(layer.collisionTilesetIndex, 4);
        EXPECT_EQ(layer.offsetX, -5);
        EXPECT_EQ(layer.scrollY, 1.5f);
        EXPECT_EQ(layer.wrapX, 1);
        EXPECT_EQ(layer.opacity, 0.25f);
        ASSERT_EQ(arrayCount(layer.subLayers), 1u);
        EXPECT_EQ(layer.subLayers.first[0].defaultValue, 0x77u);
        // The cell bytes are 2, 1, 4, 3, low byte first, so the second 2-byte cell reads 0x0304.
        EXPECT_EQ(reinterpret_cast<const uint16_t*>(layer.subLayers.first[0].cells)[1], 0x0304);
        // Tile size: from the entry from 258 on; before, the map's default, which the
        // "MAP " block read just before set to 20 x 10.
        EXPECT_EQ(layer.tileWidth, version >= 258 ? 8 : 20);
        EXPECT_EQ(layer.tileHeight, version >= 258 ? 12 : 10);
        // Version 258 shows both sources at once: the layer takes 8 x 12 from its entry while the
        // map's default still becomes 20 x 10. From 259 on the block holds properties instead, and
        // the default stays 16 x 16.
        EXPECT_EQ(h.map().defaultTileWidth, version >= 259 ? 16 : 20);
        // A link the file does not carry loads as 0xFF. Version 260 brings the first two links and
        // 261 the third.
        EXPECT_EQ(layer.tilesetLink, version >= 260 ? 0 : 0xFF);
        EXPECT_EQ(layer.animationLink, version >= 260 ? 1 : 0xFF);
        EXPECT_EQ(layer.frameOffsetLink, version >= 261 ? 0 : 0xFF);
        EXPECT_EQ(h.map().mapProperties->count, version >= 259 ? 3u : 0u);
        ASSERT_EQ(arrayCount(*h.map().tilesets), 1u);
        EXPECT_STREQ(h.map().tilesets->first[0].path, "hero_tiles");
        EXPECT_EQ(h.map().tilesets->first[0].transparentColor, 0x00AABBCCu);
    }
}

TEST(MapFileVersions, OtherVersionsAndMagicsFailWithTheMapUnchanged) {
    // The versions lie just outside the accepted 256 to 261, and the layer block behind them is
    // well formed, so only the header can fail the load. The last two files end inside the version
    // number and before the first byte.
    const std::vector<std::vector<uint8_t>> files = {
        MapBytes().header(255).block("LAYR", layersBlock(261)).data,
        MapBytes().header(262).block("LAYR", layersBlock(261)).data,
        MapBytes().text("ACHTUNG?").u16(261).block("LAYR", layersBlock(261)).data,
        MapBytes().text("ACHTUNG!").u8(5).data,
        {},
    };
    for (const auto& bytes : files) {
        ScratchFile scratch;
        scratch.write(bytes);
        MapFileHost h;
        h.fillRichMap();
        // With a layer selected, the map holds a pointer into its own layer array while the load
        // is refused.
        h.map().currentLayer = h.map().layers->first;
        MapFileHost before;
        // Filled by the same function, this second map stands for the first one's content before
        // the load.
        before.fillRichMap();
        EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kLoadingFileFailed});
        expectSameContent(h.map(), before.map());
        expectInvariants(h.map());
    }
}

// An entry cut off by the end of the file is dropped and the load still succeeds; only a type
// outside 0 to 2 fails it. In both cases the whole entries before it stay in the map.
TEST(MapFileVersions, PropertyEntries) {
    struct Case {
        const char* what;
        MapBytes properties;
        int32_t trigger;
        uint32_t stored;
    };
    const Case cases[] = {
        {"duplicate names keep the first", MapBytes().u16(2).shortText("a").u8(0).u32(1).shortText("a").u8(0).u32(2),
         condition::kFileLoaded, 1},
        {"bad type fails, keeping the entries before",
         MapBytes().u16(2).shortText("a").u8(0).u32(1).shortText("b").u8(3).u32(2), condition::kLoadingFileFailed, 1},
        {"value cut short is not stored", MapBytes().u16(2).shortText("a").u8(0).u32(1).shortText("b").u8(0).u16(2),
         condition::kFileLoaded, 1},
        {"text length beyond the file", MapBytes().u16(1).shortText("t").u8(2).u32(0xFFFFFFFF).text("abc"),
         condition::kFileLoaded, 0},
        {"text cut short", MapBytes().u16(1).shortText("t").u8(2).u32(10).text("abc"), condition::kFileLoaded, 0},
        {"type missing", MapBytes().u16(1).shortText("t"), condition::kFileLoaded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFile scratch;
        MapBytes file = MapBytes().header(261);
        // The payload is the last thing in the file, so an entry cut short meets its end.
        file.id("MAP ").u32(static_cast<uint32_t>(c.properties.data.size())).bytes(c.properties.data);
        scratch.write(file.data);
        MapFileHost h;
        // The map starts with a property the file lacks, so the counts below also show that the
        // block replaces the old properties, even when it stores none.
        MapProperty old{};
        h.addProperty("old", old);
        EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{c.trigger});
        ASSERT_EQ(h.map().mapProperties->count, c.stored);
        if (c.stored) {
            EXPECT_STREQ(firstProperty(*h.map().mapProperties)->name(), "a");
            // For the duplicate names this tells the first entry, with value 1, from the second,
            // with value 2.
            EXPECT_EQ(firstProperty(*h.map().mapProperties)->value.intValue, 1);
        }
    }
}

// The layers arrive before any tileset, and each later block discards what the earlier one of its
// kind loaded: one layer gives way to none, and one tileset to two.
TEST(MapFileVersions, BlocksInAnyOrderAndRepeatedReplaceTheirPart) {
    const MapBytes file = MapBytes()
                              .header(261)
                              .block("LAYR", layersBlock(261))
                              .block("TILE", MapBytes().u8(1).u32(1).shortText("first"))
                              .block("TILE", MapBytes().u8(2).u32(2).shortText("x").u32(3).shortText("y"))
                              .block("LAYR", MapBytes().u16(0));
    ScratchFile scratch;
    scratch.write(file.data);
    MapFileHost h;
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
    EXPECT_EQ(arrayCount(*h.map().layers), 0u);
    ASSERT_EQ(arrayCount(*h.map().tilesets), 2u);
    EXPECT_STREQ(h.map().tilesets->first[1].path, "y");
}

// Four bytes that match no known id fail the load, but "JU" is only half an id and counts as the
// end of the file. All three loads go into the same map.
TEST(MapFileVersions, UnknownBlockFailsUnlessTheFileEndsThere) {
    ScratchFile scratch;
    MapFileHost h;
    scratch.write(MapBytes().header(261).block("TILE", MapBytes().u8(0)).block("JUNK", MapBytes().u32(0)).data);
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kLoadingFileFailed});
    scratch.write(MapBytes().header(261).block("TILE", MapBytes().u8(0)).text("JU").data);
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
    scratch.write(MapBytes().header(261).u32(0).block("JUNK", MapBytes()).data);  // id 0 ends the list
    EXPECT_EQ(h.load(scratch.name()), std::vector<int32_t>{condition::kFileLoaded});
}

}  // namespace
}  // namespace kesp::test
