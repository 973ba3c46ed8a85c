// Tiled itself reads and writes what kesp-map writes, and draws it: `tiled --export-map`
// and `tmxrasterizer`, run headless.
#include <gtest/gtest.h>

#include "commands.h"
#include "tests/tools/tool_fixture.h"

namespace kesp::test {
namespace {

using namespace kesp::tool;

Outcome tiled(const std::string& arguments) { return run("QT_QPA_PLATFORM=offscreen tiled " + arguments); }

void convert(const std::string& in, const std::string& out, const std::string& options = "") {
    const Outcome r = run(kespMap() + " convert " + options + " " + quote(in) + " " + quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
}

std::string save(const NamedMap& test, const ScratchFolder& folder, int32_t level = 6) {
    KespMap map;
    test.build(map, folder.path());
    saveKespFile(folder / "map.kmap", map, level, PathSettings{});
    return folder / "map.kmap";
}

TEST(Tiled, ReadsAndRewritesWhatTheToolWritesWithNothingLost) {
    for (const NamedMap& test : testMaps()) {
        if (!test.tiledKeepsIt) continue;
        SCOPED_TRACE(test.name);
        ScratchFolder folder;
        const std::string original = save(test, folder, 9);
        convert(original, folder / "map.tmx");
        convert(original, folder / "map.tmj");
        // Tiled reads each and writes it in the other format; the tool takes it back.
        ASSERT_EQ(tiled("--export-map json " + quote(folder / "map.tmx") + " " + quote(folder / "tiled.json")).status, 0);
        ASSERT_EQ(tiled("--export-map tmx " + quote(folder / "map.tmj") + " " + quote(folder / "tiled.tmx")).status, 0);
        for (const char* fromTiled : {"tiled.json", "tiled.tmx"}) {
            SCOPED_TRACE(fromTiled);
            convert(folder / fromTiled, folder / "back.kmap", "--strict");
            EXPECT_EQ(readText(folder / "back.kmap"), readText(original));
        }
    }
}

TEST(Tiled, MapsTiledWritesInEachDataEncodingGiveTheTiles) {
    ScratchFolder folder;
    const std::string original = save(testMaps()[0], folder);
    // JSON can say every encoding but XML elements; a TMX map says those.
    for (const char* encoding : {"csv", "base64", "zlib", "gzip", "xml"}) {
        SCOPED_TRACE(encoding);
        const bool xml = std::string(encoding) == "xml";
        const std::string ours = folder / (xml ? "ours.tmx" : "ours.tmj");
        convert(original, ours, std::string("--encoding ") + encoding);
        ASSERT_EQ(tiled("--export-map tmx " + quote(ours) + " " + quote(folder / "tiled.tmx")).status, 0);
        const std::string written = readText(folder / "tiled.tmx");
        const std::string expected = xml ? "<tile gid=" : std::string(encoding) == "csv" ? "encoding=\"csv\""
                                   : std::string(encoding) == "base64" ? "encoding=\"base64\">"
                                                                       : std::string("compression=\"") + encoding + "\"";
        EXPECT_NE(written.find(expected), std::string::npos) << written.substr(0, 2000);
        convert(folder / "tiled.tmx", folder / "back.kmap", "--strict");
        EXPECT_EQ(readText(folder / "back.kmap"), readText(original));
    }
}

// Tiled's drawing and Kesp's mean the same where the map is orthogonal, unflipped and
// opaque: the same pixels from both.
TEST(Tiled, RasterizerAndRenderDrawTheSamePixels) {
    ScratchFolder folder;
    savePng(folder / "grass.png", tileImage(4, 2, 16, 16));
    savePng(folder / "small.png", tileImage(4, 4, 8, 8));
    KespMap map;
    addTileset(map, folder / "grass.png", 0xFF00FF);
    addTileset(map, folder / "small.png", 0x5A1E3C);  // one of the tile colours, left out
    Layer& ground = addLayer(map, 6, 4);
    fillTiles(ground, [](uint32_t x, uint32_t y) { return Tile{uint8_t((x + y) % 4), uint8_t(y % 2)}; });
    Layer& over = addLayer(map, 5, 3);
    fillTiles(over, [](uint32_t x, uint32_t y) { return (x + y) % 2 ? kEmptyTile : Tile{3, 1}; });
    Layer& hidden = addLayer(map, 6, 4);
    fillTiles(hidden, [](uint32_t, uint32_t) { return Tile{0, 0}; });
    hidden.visible = 0;
    Layer& second = addLayer(map, 6, 3);
    second.tilesetIndex = 1;
    fillTiles(second, [](uint32_t x, uint32_t y) { return (x * y) % 3 ? kEmptyTile : Tile{uint8_t(x % 2), uint8_t(y % 2)}; });
    saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
    convert(folder / "map.kmap", folder / "map.tmx");
    ASSERT_EQ(run(kespMap() + " render " + quote(folder / "map.kmap") + " " + quote(folder / "ours.png")).status, 0);
    ASSERT_EQ(run("QT_QPA_PLATFORM=offscreen tmxrasterizer " + quote(folder / "map.tmx") + " " + quote(folder / "tiled.png"))
                  .status,
              0);
    const Image ours = loadImage(folder / "ours.png"), theirs = loadImage(folder / "tiled.png");
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    uint32_t differing = 0, drawn = 0;
    for (uint32_t y = 0; y < ours.height; ++y)
        for (uint32_t x = 0; x < ours.width; ++x) {
            differing += pixelAt(ours, x, y) != pixelAt(theirs, x, y);
            drawn += pixelAt(ours, x, y) != 0;
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(drawn, ours.width * ours.height / 2);
}

}  // namespace
}  // namespace kesp::test
