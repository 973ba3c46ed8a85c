// Sub-layers in Tiled: tile layers painted with value tiles beside their layer, and back; what
// tiles cannot name keeps the form of a layer property, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "conversion.h"
#include "model/layer_sub_layers.h"
#include "sub_layer_values.h"
#include "tests/tools/tool_fixture.h"
#include "tiled_files.h"

namespace kesp::test {
namespace {

using namespace kesp::tool;

// The grid is 4 x 3, twelve cells stored row by row, so cell (x, y) has index y * 4 + x. Some
// expectations below spell that index out, such as gids[5] for (1, 1) and gids[11] for (3, 2), and
// the gid list for the walls has twelve entries, so a change of size here means changing those
// too.
constexpr uint32_t kWidth = 4, kHeight = 3;

// The new sub-layer is appended, and `last` points one past the end, so last[-1] is the one just
// added. The reference points into the layer's array, which is why buildMap finishes with each
// sub-layer before it adds the next.
SubLayer& addSub(Layer& layer, int32_t size, uint32_t fallback) {
    EXPECT_TRUE(addSubLayer(layer, size, fallback));
    return layer.subLayers.last[-1];
}

// The row offset is computed in 64 bits so that the product cannot wrap. The value is an int64_t
// so that one helper takes negative ids, unsigned 16-bit heights and raw 32-bit patterns alike.
void setCell(SubLayer& sub, uint32_t x, uint32_t y, int64_t value) { storeCellValue(sub, uint64_t{y} * sub.width + x, value); }

// A layer with sub-layers of every kind Tiled paints and of those it does not: walls (1 byte),
// heights (2 bytes, default 7), ids (4 bytes, negative and large), an odd size, and floats.
void buildMap(KespMap& map) {
    Layer& layer = addLayer(map, kWidth, kHeight);
    fillTiles(layer, [](uint32_t x, uint32_t y) { return Tile{uint8_t(x % 2), uint8_t(y % 2)}; });
    // Walls use only values from 0 to 255, which the value tileset holds already, so they add no
    // tiles to it. 255 is the upper edge of that range.
    SubLayer& walls = addSub(layer, 1, 0);
    for (uint32_t x = 0; x < kWidth; ++x) setCell(walls, x, 0, 1);
    setCell(walls, 2, 2, 255);
    // A default other than 0 shows that an empty cell in Tiled stands for the sub-layer's default
    // and not for zero. Both values set here lie above 255, so each needs a tile of its own, and
    // 65535 must come out unsigned.
    SubLayer& heights = addSub(layer, 2, 7);
    setCell(heights, 1, 1, 300);
    setCell(heights, 3, 2, 65535);
    SubLayer& ids = addSub(layer, 4, 0);
    setCell(ids, 0, 2, -5);
    setCell(ids, 1, 2, 70000);
    addSub(layer, 3, 9);
    // This sub-layer is created exactly as the ids are, with 4-byte cells and default 0, so only
    // the bit pattern in its cell can tell the converter that it holds floats. memcpy takes the
    // bits of 2.5f unchanged, where a conversion to an integer would store 2.
    SubLayer& floats = addSub(layer, 4, 0);
    const float speed = 2.5f;
    uint32_t bits;
    std::memcpy(&bits, &speed, sizeof bits);
    setCell(floats, 1, 0, bits);
    // One link goes to a sub-layer that gets painted, the other to one that stays a property.
    // Tiled is given the painted layer's name for the first and the plain number 3 for the second.
    layer.tilesetLink = 1;
    layer.animationLink = 3;
    // A second layer after the first shows that painted sub-layers are inserted right behind their
    // own layer, not at the end of the map.
    addLayer(map, kWidth, kHeight);
}

// Gives the first property of that name, or null when there is none. The pointer leads into the
// vector passed in, so it must not outlive it.
const TiledProperty* property(const std::vector<TiledProperty>& properties, const std::string& name) {
    for (const TiledProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

// Converts in memory, without writing files: the value tileset's picture comes back in valueTiles,
// with the file name derived from the map's, m.tmx giving m.kesp_values.png.
TEST(SubLayers, WholeNumbersArePaintedBesideTheirLayerAndTheRestStayProperties) {
    ScratchFolder folder;
    KespMap map;
    buildMap(map);
    const KespInTiled tiled = kespToTiled(map, ToTiledOptions{PathSettings{}, folder / "m.tmx", 6, {}, {}});
    std::vector<std::string> names;
    for (const TiledLayer& l : tiled.map.layers) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Tile Layer 1", "Tile Layer 1 sub-layer 0", "Tile Layer 1 sub-layer 1",
                                               "Tile Layer 1 sub-layer 2", "Tile Layer 2"}));
    EXPECT_EQ(tiled.notes, (std::vector<std::string>{
                               "the sub-layer 3 of layer 0 stays the layer property kesp.sublayer.3: its cells are 3 "
                               "bytes (tiles paint cells of 1, 2 or 4)",
                               "the sub-layer 4 of layer 0 stays the layer property kesp.sublayer.4: its cells hold floats"}));
    // The value tileset: 0 to 255, then the other values in order, each tile naming its value.
    const TiledTileset& values = tiled.map.tilesets.back();
    EXPECT_EQ(values.name, "kesp values");
    // 256 tiles for 0 to 255, then four for the values beyond them in ascending order: -5 is tile
    // 256, 300 is 257, 65535 is 258 and 70000 is 259. Heights and ids share this one tileset.
    EXPECT_EQ(values.tileCount, 260u);
    ASSERT_EQ(values.tiles.size(), 260u);
    EXPECT_EQ(values.tiles[256].properties[0].value, "-5");
    EXPECT_EQ(values.tiles[259].properties[0].value, "70000");
    ASSERT_TRUE(tiled.valueTiles);
    EXPECT_EQ(tiled.valueTiles->file, folder / "m.kesp_values.png");
    EXPECT_EQ(tiled.valueTiles->image.width, 16u * 16);
    // Cells of the default are empty; the others name their value's tile.
    const TiledLayer& walls = tiled.map.layers[1];
    const uint32_t first = values.firstGid;
    // A gid is the tileset's firstGid plus the tile's id, and gid 0 is an empty cell. The four
    // walls of row 0 become first + 1, and the 255 at (2, 2) lands at index 2 * 4 + 2 = 10.
    EXPECT_EQ(walls.gids, (std::vector<uint32_t>{first + 1, first + 1, first + 1, first + 1, 0, 0, 0, 0, 0, 0, first + 255, 0}));
    const TiledLayer& heights = tiled.map.layers[2];
    EXPECT_EQ(heights.gids[5], first + 257);                    // 300
    EXPECT_EQ(heights.gids[11], first + 258);                   // 65535
    EXPECT_EQ(std::count(heights.gids.begin(), heights.gids.end(), 0u), 10);  // the 7s
    EXPECT_EQ(property(heights.properties, "kesp.cellsize")->value, "2");
    EXPECT_EQ(property(heights.properties, "kesp.defaultvalue")->value, "7");
    const std::vector<TiledProperty>& layer = tiled.map.layers[0].properties;
    EXPECT_EQ(property(layer, "kesp.tilesetlink")->value, "Tile Layer 1 sub-layer 1");
    EXPECT_EQ(property(layer, "kesp.animationlink")->value, "3");
    EXPECT_NE(property(layer, "kesp.sublayer.3"), nullptr);
    EXPECT_EQ(property(layer, "kesp.sublayer.1"), nullptr);
}

// Through TMX and JSON and back: every cell, default and link, and the file byte for byte.
TEST(SubLayers, PaintedSubLayersComeBackWhole) {
    for (const char* extension : {".tmx", ".tmj"}) {
        SCOPED_TRACE(extension);
        ScratchFolder folder;
        KespMap map;
        buildMap(map);
        saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
        const Outcome there = run(kespMap() + " convert " + quote(folder / "map.kmap") + " " + quote(folder / (std::string("map") + extension)));
        ASSERT_EQ(there.status, 0) << there.err;
        EXPECT_NE(there.err.find("note: the sub-layer 4 of layer 0 stays the layer property kesp.sublayer.4: its cells hold floats"),
                  std::string::npos)
            << there.err;
        EXPECT_TRUE(std::filesystem::exists(folder / "map.kesp_values.png"));
        const Outcome back =
            run(kespMap() + " convert --strict " + quote(folder / (std::string("map") + extension)) + " " + quote(folder / "back.kmap"));
        ASSERT_EQ(back.status, 0) << back.err;
        // Equal bytes also cover the sub-layers that travelled as properties and the order of all
        // five, which must be put together again from painted layers and properties.
        EXPECT_EQ(readText(folder / "back.kmap"), readText(folder / "map.kmap"));
    }
}

// Painting a value into one cell and erasing another, as a user does in Tiled, changes those
// two cells and nothing else.
TEST(SubLayers, EditsInTiledBecomeTheGamesValues) {
    ScratchFolder folder;
    KespMap map;
    buildMap(map);
    saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
    ASSERT_EQ(run(kespMap() + " convert " + quote(folder / "map.kmap") + " " + quote(folder / "map.tmx")).status, 0);
    TiledMap tiled = readTmx(folder / "map.tmx", readText(folder / "map.tmx"));
    const uint32_t first = tiled.tilesets.back().firstGid;
    // For 0 to 255 the tile's id is the value itself, so first + 3 paints a 3. This relies on the
    // value tileset being the last one and on the sub-layers following their layer, walls at 1 and
    // heights at 2.
    tiled.layers[1].gids[2 * kWidth + 1] = first + 3;  // walls (1, 2) = 3
    tiled.layers[2].gids[1 * kWidth + 1] = 0;          // heights (1, 1) erased
    writeText(folder / "edited.tmx", writeTmx(tiled, encodeLayerData(tiled, DataEncoding::kCsv)));
    const Outcome back = run(kespMap() + " convert --strict " + quote(folder / "edited.tmx") + " " + quote(folder / "edited.kmap"));
    ASSERT_EQ(back.status, 0) << back.err;
    KespMap before, after;
    ASSERT_TRUE(loadKespFile(folder / "map.kmap", PathSettings{}, before).loaded);
    ASSERT_TRUE(loadKespFile(folder / "edited.kmap", PathSettings{}, after).loaded);
    std::vector<std::vector<uint8_t>> expected = subLayerCells(before.layers->first[0]);
    expected[0][2 * kWidth + 1] = 3;
    // subLayerCells gives raw bytes, so cell 5 of the 2-byte heights occupies bytes 10 and 11. The
    // erased 300 must become the default 7, stored as 7, 0.
    expected[1][2 * (1 * kWidth + 1)] = 7;  // the default, low byte first
    expected[1][2 * (1 * kWidth + 1) + 1] = 0;
    EXPECT_EQ(subLayerCells(after.layers->first[0]), expected);
    EXPECT_EQ(after.layers->first[0].tilesetLink, 1);
    EXPECT_EQ(std::memcmp(after.layers->first[0].tiles, before.layers->first[0].tiles, kWidth * kHeight * sizeof(Tile)), 0);
    EXPECT_EQ(arrayCount(*after.layers), 2u);
}

// A layer named by the rule after a tile layer is a new sub-layer of it: 1-byte cells unless
// kesp.cellsize says otherwise. What is not a value is told.
TEST(SubLayers, ANewSubLayerIsALayerNamedByTheRule) {
    ScratchFolder folder;
    // With firstgid 9, gid 10 is tile 1, which has no kesp.value and so stands for its own id, 1.
    // Gid 265 is tile 256, whose property says 1000. Gid 2 belongs to the grass tileset and names
    // no value.
    const std::string map =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"3\" height=\"1\" "
        "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" name=\"grass\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"8\" columns=\"4\">\n"
        "  <image source=\"grass.png\" width=\"64\" height=\"32\"/>\n </tileset>\n"
        " <tileset firstgid=\"9\" name=\"kesp values\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"257\" columns=\"16\">\n"
        "  <properties><property name=\"kesp.values\" type=\"bool\" value=\"true\"/></properties>\n"
        "  <image source=\"values.png\" width=\"256\" height=\"272\"/>\n"
        "  <tile id=\"256\"><properties><property name=\"kesp.value\" type=\"int\" value=\"1000\"/></properties></tile>\n"
        " </tileset>\n"
        " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"1\"><data encoding=\"csv\">1,2,3</data></layer>\n"
        " <layer id=\"2\" name=\"walls sub-layer\" width=\"3\" height=\"1\"><data encoding=\"csv\">10,0,2</data></layer>\n"
        " <layer id=\"3\" name=\"sub-layer 7\" width=\"3\" height=\"1\"><properties>"
        "<property name=\"kesp.cellsize\" type=\"int\" value=\"2\"/></properties><data encoding=\"csv\">265,0,0</data></layer>\n"
        " <layer id=\"4\" name=\"short sub-layer\" width=\"2\" height=\"1\"><data encoding=\"csv\">10,10</data></layer>\n"
        "</map>\n";
    // Only the grass picture is written: the conversion has to succeed without values.png, since
    // values come from tile ids and properties, not from pixels.
    tool::savePng(folder / "grass.png", tileImage(4, 2, 16, 16));
    writeText(folder / "map.tmx", map);
    const Outcome converted = run(kespMap() + " convert " + quote(folder / "map.tmx") + " " + quote(folder / "map.kmap"));
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_NE(converted.err.find("lost: the layer \"walls sub-layer\": 1 tile is painted with tiles that name no value; "
                                 "they keep the default value"),
              std::string::npos)
        << converted.err;
    EXPECT_NE(converted.err.find("lost: the layer \"short sub-layer\" is 2 x 1 cells, its layer 3 x 1; the sub-layer is left out"),
              std::string::npos)
        << converted.err;
    KespMap back;
    ASSERT_TRUE(loadKespFile(folder / "map.kmap", PathSettings{}, back).loaded);
    ASSERT_EQ(arrayCount(*back.layers), 1u);
    const Layer& layer = back.layers->first[0];
    // The short layer is dropped, leaving two. The number in a name does not place a sub-layer:
    // "sub-layer 7" becomes the second one, following the order of the layers in the map.
    ASSERT_EQ(arrayCount(layer.subLayers), 2u);
    EXPECT_EQ(layer.subLayers.first[0].cellSize, 1);
    EXPECT_EQ(subLayerCells(layer)[0], (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_EQ(layer.subLayers.first[1].cellSize, 2);
    EXPECT_EQ(cellValue(layer.subLayers.first[1], 0), 1000);
    EXPECT_EQ(arrayCount(*back.tilesets), 1u);  // the value tileset is no Kesp tileset
}

// More distinct values than a value tileset holds: the sub-layer stays a property.
TEST(SubLayers, ManyValuesStayAProperty) {
    ScratchFolder folder;
    KespMap map;
    Layer& layer = addLayer(map, 80, 80);
    SubLayer& ids = addSub(layer, 4, 0);
    // 6400 different values, 1000 to 7399, none of them among 0 to 255, would need 256 + 6400 =
    // 6656 tiles.
    for (uint32_t cell = 0; cell < 80 * 80; ++cell) storeCellValue(ids, cell, 1000 + cell);
    const KespInTiled tiled = kespToTiled(map, ToTiledOptions{PathSettings{}, folder / "m.tmx", 6, {}, {}});
    EXPECT_EQ(tiled.notes, std::vector<std::string>{"the sub-layer 0 of layer 0 stays the layer property kesp.sublayer.0: "
                                                    "its values would take the value tileset beyond 4096 tiles"});
    EXPECT_EQ(tiled.map.layers.size(), 1u);
    EXPECT_FALSE(tiled.valueTiles);
}

// Value tiles so large that their picture would pass what an image may hold: no sub-layer is
// painted, and each says why.
TEST(SubLayers, ValueTilesTooLargeForAPictureStayProperties) {
    ScratchFolder folder;
    KespMap map;
    // The map is a single cell, so only the tile size can be the obstacle. The values 0 to 255
    // alone, at sixteen tiles a row, would make a picture of 65536 x 65536 pixels.
    Layer& layer = addLayer(map, 1, 1, 4096, 4096);
    addSub(layer, 1, 0);
    const KespInTiled tiled = kespToTiled(map, ToTiledOptions{PathSettings{}, folder / "m.tmx", 6, {}, {}});
    EXPECT_EQ(tiled.notes, std::vector<std::string>{"the sub-layer 0 of layer 0 stays the layer property kesp.sublayer.0: "
                                                    "value tiles of 4096 x 4096 pixels would make a picture too large"});
    EXPECT_EQ(tiled.map.layers.size(), 1u);
    EXPECT_FALSE(tiled.valueTiles);
}

}  // namespace
}  // namespace kesp::test
