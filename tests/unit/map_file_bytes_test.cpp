// The files the writer produces, byte for byte, and a round trip of a rich map.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/unit/map_bytes.h"
#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(MapFileWriter, OneEmptyLayerIs69Bytes) {
    MapFileHost h;
    // Option bit 2 selects the LAYR block alone; 1 stands for MAP and 4 for TILE.
    h.map().blockOptions = 2;
    h.addLayer(0, 0);
    ScratchFile file;
    EXPECT_EQ(h.save(file.name()), std::vector<int32_t>{condition::kFileSaved});
    // 10 bytes of header, 8 of block id and size, 2 of layer count, 41 of layer fields and 8 for
    // the MAIN id and its zero size make 69.
    const MapBytes expected = MapBytes().header(261).block(
        "LAYR", MapBytes()
                    .u16(1).u32(0).u32(0).u16(16).u16(16).u8(0).u8(0xFF).u32(0).u32(0).f32(1).f32(1)
                    .u8(0).u8(0).u8(1).f32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(1).id("MAIN").u32(0));
    EXPECT_EQ(file.bytes().size(), 69u);
    EXPECT_EQ(file.bytes(), expected.data);
}

TEST(MapFileWriter, OneIntegerProperty) {
    MapFileHost h;
    h.map().blockOptions = 1;
    MapProperty hp{};
    hp.intValue = 5;
    h.addProperty("hp", hp);
    ScratchFile file;
    h.save(file.name());
    // Spelled out without MapBytes, so the byte order is pinned too: 261 is 0x0105, stored as 05
    // 01. The payload size 0x0A is 2 for the count, 1 for the name's length, 2 for hp, 1 for the
    // type and 4 for the value.
    const Bytes expected = {'A', 'C', 'H', 'T', 'U', 'N', 'G', '!', 0x05, 0x01, 'M', 'A', 'P', ' ', 0x0A, 0, 0, 0,
                            0x01, 0x00, 0x02, 0x68, 0x70, 0x00, 0x05, 0x00, 0x00, 0x00};
    EXPECT_EQ(file.bytes(), expected);
}

TEST(MapFileWriter, NoBlocksIsTheTenByteHeaderWhichLoadsAsIs) {
    MapFileHost h;
    h.fillRichMap();
    h.map().blockOptions = 0;
    ScratchFile file;
    h.save(file.name());
    EXPECT_EQ(file.bytes(), MapBytes().header(261).data);
    // Set only after saving, to show what a load does to them: the current layer is dropped even
    // though no layer block is read.
    h.map().currentLayer = h.map().layers->first;
    h.map().currentTileset = h.map().tilesets->first;
    // fillRichMap is deterministic, so a second host stands for h as it was before the load.
    MapFileHost before;
    before.fillRichMap();
    EXPECT_EQ(h.load(file.name()), std::vector<int32_t>{condition::kFileLoaded});
    expectSameContent(h.map(), before.map());
    EXPECT_EQ(h.map().currentLayer, nullptr);
    EXPECT_EQ(h.map().currentTileset, h.map().tilesets->first);  // block option 4 not set: kept
}

TEST(MapFileWriter, UnopenableFilesRaiseTheFailureTriggers) {
    MapFileHost h;
    h.fillRichMap();
    h.map().currentLayer = h.map().layers->first;
    EXPECT_EQ(h.save("/nonexistent-folder/a.map"), std::vector<int32_t>{condition::kSavingFileFailed});
    EXPECT_EQ(h.load("/nonexistent-folder/a.map"), std::vector<int32_t>{condition::kLoadingFileFailed});
    EXPECT_EQ(h.map().currentLayer, h.map().layers->first);  // a load that never opened changes nothing
}

TEST(MapFileRoundTrip, EveryFieldComesBackAtEveryLevel) {
    // 10 lies above zlib's highest level, 9, and must still give a file that loads.
    for (int32_t level : {0, 1, 6, 10}) {
        MapFileHost original;
        original.fillRichMap();
        original.map().compressionLevel = static_cast<int8_t>(level);
        ScratchFile file;
        ASSERT_EQ(original.save(file.name()), std::vector<int32_t>{condition::kFileSaved});
        MapFileHost loaded;
        // Old content goes in first, so the comparison fails if a load appends instead of
        // replacing.
        loaded.addLayer(3, 3);
        loaded.addTileset("old", 1);
        ASSERT_EQ(loaded.load(file.name()), std::vector<int32_t>{condition::kFileLoaded});
        expectSameContent(loaded.map(), original.map());
        expectInvariants(loaded.map());
        EXPECT_EQ(loaded.map().currentTileset, nullptr);
        EXPECT_EQ(loaded.map().redraw, 1);
    }
}

// A signalling NaN turns quiet (changing its bits) when loaded as a float on some machines: in
// the x87 unit of a 32-bit build, and in JavaScript. Floats pass through the file as bytes.
TEST(MapFileRoundTrip, SignallingNaNsKeepTheirBits) {
    // Takes the float by reference and copies its bytes, so reading it needs no floating-point
    // load.
    const auto bitsOf = [](const float& f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    };
    MapFileHost original;
    Layer& layer = original.addLayer(1, 1);
    // All three have every exponent bit set, a nonzero fraction and the quiet bit 0x00400000
    // clear, which makes them signalling. They go in through memcpy because a float assignment
    // could set that bit.
    const uint32_t opacity = 0x7F800001, scroll = 0xFFA00000, property = 0x7F812345;
    std::memcpy(&layer.opacity, &opacity, sizeof opacity);
    std::memcpy(&layer.scrollX, &scroll, sizeof scroll);
    MapProperty p{};
    p.type = kPropertyFloat;
    std::memcpy(&p.floatValue, &property, sizeof property);
    original.addProperty("nan", p);
    ScratchFile file, again;
    ASSERT_EQ(original.save(file.name()), std::vector<int32_t>{condition::kFileSaved});
    MapFileHost loaded;
    ASSERT_EQ(loaded.load(file.name()), std::vector<int32_t>{condition::kFileLoaded});
    const Layer& back = loaded.map().layers->first[0];
    EXPECT_EQ(bitsOf(back.opacity), opacity);
    EXPECT_EQ(bitsOf(back.scrollX), scroll);
    EXPECT_EQ(bitsOf(findProperty(*loaded.map().mapProperties, "nan")->floatValue), property);
    ASSERT_EQ(loaded.save(again.name()), std::vector<int32_t>{condition::kFileSaved});
    EXPECT_EQ(again.bytes(), file.bytes());
}

TEST(MapFileRoundTrip, MissingOrUnselectedBlocksKeepTheirParts) {
    MapFileHost saver;
    saver.fillRichMap();
    // The file carries only TILE while h accepts only LAYR: the one block present is not selected
    // and the selected one is absent, so h must stay as filled.
    saver.map().blockOptions = 4;
    ScratchFile file;
    saver.save(file.name());
    MapFileHost h;
    h.fillRichMap();
    h.map().blockOptions = 2;
    MapFileHost before;
    before.fillRichMap();
    EXPECT_EQ(h.load(file.name()), std::vector<int32_t>{condition::kFileLoaded});
    expectSameContent(h.map(), before.map());
}

TEST(MapFileWriter, CountsBeyondTheFieldsStoreWhatTheyCanHold) {
    MapFileHost h;
    // The tileset count is one byte, so of 300 tilesets the first 255 are stored, t0 to t254.
    for (int i = 0; i < 300; ++i) h.addTileset("t" + std::to_string(i), static_cast<uint32_t>(i));
    Layer& layer = h.addLayer(2, 2);
    // A layer's data block count is one byte too and includes MAIN, which leaves room for 254 of
    // these 256 sub-layers. Defaults up to 255 fit the 1-byte cells, so a cell tells which
    // sub-layer it came from.
    for (int i = 0; i < 256; ++i) h.addSubLayer(layer, 1, static_cast<uint32_t>(i));
    ScratchFile file;
    h.save(file.name());
    MapFileHost loaded;
    ASSERT_EQ(loaded.load(file.name()), std::vector<int32_t>{condition::kFileLoaded});
    ASSERT_EQ(arrayCount(*loaded.map().tilesets), 255u);
    EXPECT_STREQ(loaded.map().tilesets->first[254].path, "t254");
    ASSERT_EQ(arrayCount(*loaded.map().layers), 1u);
    const Layer& read = loaded.map().layers->first[0];
    ASSERT_EQ(arrayCount(read.subLayers), 254u);
    EXPECT_EQ(read.subLayers.first[253].defaultValue, 253u);
    EXPECT_EQ(read.subLayers.first[253].cells[3], 253u);
}

}  // namespace
}  // namespace kesp::test
