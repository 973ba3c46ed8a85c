// Tiled itself reads and writes what kesp-map writes, and draws it: `tiled --export-map`
// and `tmxrasterizer`, run headless.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <regex>

#include <stb/stb_image_write.h>

#include "commands.h"
#include "model/layer_sub_layers.h"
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

// The Kesp file map.kmap in `folder` drawn by kesp-map render (with `options`), and drawn by
// tmxrasterizer once converted to TMX: the two pictures.
struct Drawings {
    Image ours, theirs;
};
Drawings drawnBothWays(const ScratchFolder& folder, const std::string& options) {
    convert(folder / "map.kmap", folder / "map.tmx");
    EXPECT_EQ(run(kespMap() + " render " + options + quote(folder / "map.kmap") + " " + quote(folder / "ours.png")).status, 0);
    EXPECT_EQ(run("QT_QPA_PLATFORM=offscreen tmxrasterizer " + quote(folder / "map.tmx") + " " + quote(folder / "tiled.png"))
                  .status,
              0);
    return {loadImage(folder / "ours.png"), loadImage(folder / "tiled.png")};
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
    const auto [ours, theirs] = drawnBothWays(folder, "");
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

// Pixels two pictures of one size differ in; fully transparent pixels are alike whatever
// their colour.
uint64_t differingPixels(const Image& a, const Image& b) {
    uint64_t differing = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            const uint32_t p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            differing += p != q && (p >> 24 != 0 || q >> 24 != 0);
        }
    return differing;
}

size_t entriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The same picture from tmxrasterizer on a Tiled map (its object and image layers hidden:
// Kesp has none) as from kesp-map render on the Kesp file converted from it, and on the
// Tiled map itself, which writes nothing beside it. Returns what differs, in words, or "".
std::string drawsAsTiledDraws(const std::string& tmx, const std::string& kmap, const ScratchFolder& pictures) {
    const std::string folder = tmx.substr(0, tmx.rfind('/'));
    const Outcome ours = run(kespMap() + " render " + quote(kmap) + " " + quote(pictures / "ours.png"));
    if (ours.status != 0) return "render fails: " + ours.err;
    const size_t entries = entriesIn(folder);
    const Outcome direct = run(kespMap() + " render " + quote(tmx) + " " + quote(pictures / "direct.png"));
    if (direct.status != 0) return "render of the Tiled map fails: " + direct.err;
    if (entriesIn(folder) != entries) return "render of the Tiled map wrote beside it";
    std::string hide;
    const std::string text = readText(tmx);
    static const std::regex hidden("<(?:objectgroup|imagelayer)[^>]*? name=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), hidden); m != std::sregex_iterator(); ++m)
        hide += " --hide-layer " + quote((*m)[1]);
    const Outcome theirs = run("QT_QPA_PLATFORM=offscreen tmxrasterizer" + hide + " " + quote(tmx) + " " +
                               quote(pictures / "tiled.png"));
    if (theirs.status != 0) return "tmxrasterizer fails: " + theirs.err;
    const Image a = loadImage(pictures / "ours.png"), b = loadImage(pictures / "direct.png"),
                t = loadImage(pictures / "tiled.png");
    if (a.width != t.width || a.height != t.height)
        return "size " + std::to_string(a.width) + " x " + std::to_string(a.height) + " against " +
               std::to_string(t.width) + " x " + std::to_string(t.height);
    if (a.rgba != b.rgba) return "the Kesp file and the Tiled map draw differently";
    const uint64_t differing = differingPixels(a, t);
    return differing ? std::to_string(differing) + " of " + std::to_string(uint64_t{a.width} * a.height) + " pixels differ" : "";
}

// Tiles no two pixels of which are alike (so that every flip shows), `margin` pixels in from
// the image's edges and `spacing` apart, in an image without alpha channel.
Image spacedTiles(uint32_t columns, uint32_t rows, uint32_t size, uint32_t margin, uint32_t spacing) {
    Image image;
    image.width = 2 * margin + columns * size + (columns - 1) * spacing;
    image.height = 2 * margin + rows * size + (rows - 1) * spacing;
    image.opaque = true;
    image.rgba.assign(size_t{image.width} * image.height * 4, 255);  // white between the tiles
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            for (uint32_t y = 0; y < size; ++y)
                for (uint32_t x = 0; x < size; ++x) {
                    const uint32_t px = margin + c * (size + spacing) + x, py = margin + r * (size + spacing) + y;
                    uint8_t* p = &image.rgba[(size_t{py} * image.width + px) * 4];
                    p[0] = static_cast<uint8_t>(x * 30);
                    p[1] = static_cast<uint8_t>(y * 30);
                    p[2] = static_cast<uint8_t>(40 * (r * columns + c));
                }
    return image;
}

// A tileset with a margin and spacing, its tiles drawn in every flip and rotation and under a
// half-opaque layer: the Kesp map gets a repacked image of its own beside it, named after the
// map and the tileset (here past an image of that name, which is left as it was), and draws
// as Tiled draws the original. Nothing is lost, so a strict conversion takes it.
TEST(Tiled, TilesetsWithSpacingAndFlippedTilesAreRepackedAndDrawAsTiledDrawsThem) {
    ScratchFolder folder, pictures;
    savePng(folder / "map.spaced_tiles_.png", spacedTiles(3, 2, 8, 2, 3));
    const std::string original = readText(folder / "map.spaced_tiles_.png");
    std::string flips;
    for (uint32_t flags = 0; flags < 8; ++flags) flips += std::to_string(2u | flags << 29) + ",";
    writeText(folder / "map.tmx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"8\" height=\"2\" "
              "tilewidth=\"8\" tileheight=\"8\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
              " <tileset firstgid=\"1\" name=\"spaced tiles!\" tilewidth=\"8\" tileheight=\"8\" spacing=\"3\" "
              "margin=\"2\" tilecount=\"6\" columns=\"3\">\n"
              "  <image source=\"map.spaced_tiles_.png\" width=\"34\" height=\"23\"/>\n </tileset>\n"
              " <layer id=\"1\" name=\"Tile Layer 1\" width=\"8\" height=\"2\"><data encoding=\"csv\">" +
                  flips + "1,3,4,5,6,0,2,6</data></layer>\n"
              " <layer id=\"2\" name=\"Tile Layer 2\" width=\"4\" height=\"1\" opacity=\"0.5\"><data encoding=\"csv\">"
              "3221225478,1,0,6</data></layer>\n</map>\n");
    const Outcome strict = run(kespMap() + " convert --strict " + quote(folder / "map.tmx") + " " + quote(folder / "strict.kmap"));
    EXPECT_EQ(strict.status, 0) << strict.err;
    EXPECT_NE(strict.err.find("note: the tileset \"spaced tiles!\" is repacked into strict.spaced_tiles_.png: its tiles "
                              "edge to edge, without its margin and spacing, and its 8 flipped or rotated tiles added "
                              "as tiles of their own\n"),
              std::string::npos)
        << strict.err;
    convert(folder / "map.tmx", folder / "map.kmap");
    EXPECT_EQ(drawsAsTiledDraws(folder / "map.tmx", folder / "map.kmap", pictures), "");
    EXPECT_EQ(readText(folder / "map.spaced_tiles_.png"), original);
    const Image repacked = loadImage(folder / "map.spaced_tiles_-2.png");
    EXPECT_EQ(repacked.width, 24u);
    EXPECT_EQ(repacked.height, 40u);  // 6 tiles and 8 variants in 3 columns
    EXPECT_TRUE(repacked.opaque);
    const Image tiled = loadImage(pictures / "tiled.png");
    uint32_t drawn = 0;
    for (uint32_t y = 0; y < tiled.height; ++y)
        for (uint32_t x = 0; x < tiled.width; ++x) drawn += pixelAt(tiled, x, y) >> 24 != 0;
    EXPECT_GT(drawn, tiled.width * tiled.height * 3 / 4);
}

// Pixels of every colour and alpha, from a fixed sequence; without alpha channel where
// `opaque`.
Image noiseTiles(uint32_t width, uint32_t height, bool opaque, uint32_t seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.opaque = opaque;
    image.rgba.resize(size_t{width} * height * 4);
    for (uint8_t& v : image.rgba) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    if (opaque)
        for (size_t at = 3; at < image.rgba.size(); at += 4) image.rgba[at] = 255;
    return image;
}

// Translucent layers stacked over nothing and over each other, in tiles 13 pixels wide (so
// that Tiled reads and writes each row both in runs and pixel by pixel): every pixel as Tiled
// composes it, to the last rounding. An opaque (1, 0, 7)
// under opacity 0.93 is (1, 0, 7, 237).
TEST(Tiled, TranslucentLayersComposeAsTiledComposesThem) {
    ScratchFolder folder, pictures;
    Image plain = noiseTiles(39, 26, true, 7);
    for (uint32_t y = 0; y < 13; ++y)
        for (uint32_t x = 0; x < 13; ++x) std::copy_n("\x01\x00\x07\xff", 4, &plain.rgba[(size_t{y} * 39 + x) * 4]);
    savePng(folder / "plain.png", plain);
    savePng(folder / "alpha.png", noiseTiles(39, 26, false, 11));
    std::string layers;
    const struct {
        uint32_t firstGid;
        const char* opacity;
    } stack[] = {{1, "0.93"}, {7, "0.6"}, {1, "0.45"}, {7, "1"}, {7, "0.7"}};
    uint32_t id = 1;
    for (const auto& layer : stack) {
        std::string data;
        for (uint32_t cell = 0; cell < 5 * 4; ++cell)
            data += std::to_string(id == 1 && cell < 3 ? 1 : layer.firstGid + (cell * 5 + id) % 6) + ",";
        data.pop_back();
        layers += " <layer id=\"" + std::to_string(id) + "\" name=\"L" + std::to_string(id) + "\" width=\"5\" height=\"4\" " +
                  "opacity=\"" + layer.opacity + "\"><data encoding=\"csv\">" + data + "</data></layer>\n";
        ++id;
    }
    writeText(folder / "map.tmx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"5\" height=\"4\" "
              "tilewidth=\"13\" tileheight=\"13\" infinite=\"0\" nextlayerid=\"6\" nextobjectid=\"1\">\n"
              " <tileset firstgid=\"1\" name=\"plain\" tilewidth=\"13\" tileheight=\"13\" tilecount=\"6\" columns=\"3\">"
              "<image source=\"plain.png\" width=\"39\" height=\"26\"/></tileset>\n"
              " <tileset firstgid=\"7\" name=\"alpha\" tilewidth=\"13\" tileheight=\"13\" tilecount=\"6\" columns=\"3\">"
              "<image source=\"alpha.png\" width=\"39\" height=\"26\"/></tileset>\n" +
                  layers + "</map>\n");
    convert(folder / "map.tmx", folder / "map.kmap", "--strict");
    EXPECT_EQ(drawsAsTiledDraws(folder / "map.tmx", folder / "map.kmap", pictures), "");
    const Outcome firstOnly = run(kespMap() + " render --layer 0 " + quote(folder / "map.kmap") + " " + quote(pictures / "first.png"));
    ASSERT_EQ(firstOnly.status, 0) << firstOnly.err;
    EXPECT_EQ(pixelAt(loadImage(pictures / "first.png"), 6, 6), 0xED070001u);
}

// JPEG tilesets, in colour with its colours sampled at half size (so that the decoder
// smooths them up) and in grey: drawn as Tiled decodes and draws them.
TEST(Tiled, JpegTilesetsDrawAsTiledDecodesThem) {
    ScratchFolder folder, pictures;
    Image colour = noiseTiles(32, 32, true, 3);
    for (size_t at = 0; at < colour.rgba.size(); at += 4)  // smooth enough for JPEG to keep some of it
        colour.rgba[at] = static_cast<uint8_t>(at / 4 % 32 * 8);
    ASSERT_NE(stbi_write_jpg((folder / "colour.jpg").c_str(), 32, 32, 4, colour.rgba.data(), 75), 0);
    std::vector<uint8_t> grey(32 * 32);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7);
    ASSERT_NE(stbi_write_jpg((folder / "grey.jpg").c_str(), 32, 32, 1, grey.data(), 90), 0);
    writeText(folder / "map.tmx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"4\" height=\"2\" "
              "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"3\" nextobjectid=\"1\">\n"
              " <tileset firstgid=\"1\" name=\"colour\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
              "<image source=\"colour.jpg\" width=\"32\" height=\"32\"/></tileset>\n"
              " <tileset firstgid=\"5\" name=\"grey\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
              "<image source=\"grey.jpg\" width=\"32\" height=\"32\"/></tileset>\n"
              " <layer id=\"1\" name=\"colour\" width=\"4\" height=\"2\"><data encoding=\"csv\">1,2,3,4,4,3,2,1</data></layer>\n"
              " <layer id=\"2\" name=\"grey\" width=\"4\" height=\"2\" opacity=\"0.5\"><data encoding=\"csv\">"
              "0,5,6,0,7,0,8,0</data></layer>\n</map>\n");
    convert(folder / "map.tmx", folder / "map.kmap", "--strict");
    EXPECT_EQ(drawsAsTiledDraws(folder / "map.tmx", folder / "map.kmap", pictures), "");
}

// Sub-layers painted with value tiles over their layers, one layer translucent and one
// hidden (its sub-layers, layers of their own in Tiled, show all the same): kesp-map render --sub-layers draws the converted map as Tiled draws it.
TEST(Tiled, PaintedSubLayersDrawAsTiledShowsThem) {
    ScratchFolder folder;
    savePng(folder / "grass.png", tileImage(4, 2, 16, 16));
    KespMap map;
    addTileset(map, folder / "grass.png");
    for (int k = 0; k < 2; ++k) {
        Layer& layer = addLayer(map, 6, 4);
        fillTiles(layer, [](uint32_t x, uint32_t y) { return Tile{uint8_t((x + y) % 4), uint8_t(y % 2)}; });
        ASSERT_TRUE(addSubLayer(layer, 1, 0));
        ASSERT_TRUE(addSubLayer(layer, 2, 5));
        SubLayer& walls = layer.subLayers.first[0];
        SubLayer& heights = layer.subLayers.first[1];
        for (uint32_t cell = 0; cell < 6 * 4; ++cell) {
            walls.cells[cell] = cell % 3 == 0 ? 1 : cell % 7 == 0 ? 200 : 0;
            const uint16_t height = static_cast<uint16_t>(cell % 4 == 0 ? 1000 + cell : 5);
            std::memcpy(heights.cells + 2 * cell, &height, 2);
        }
    }
    map.layers->first[1].opacity = 0.6f;
    map.layers->first[0].visible = 0;
    saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
    const auto [ours, theirs] = drawnBothWays(folder, "--sub-layers ");
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    EXPECT_EQ(differingPixels(ours, theirs), 0u);
    const Image plain = [&] {
        EXPECT_EQ(run(kespMap() + " render " + quote(folder / "map.kmap") + " " + quote(folder / "plain.png")).status, 0);
        return loadImage(folder / "plain.png");
    }();
    EXPECT_GT(differingPixels(ours, plain), uint64_t{ours.width} * ours.height / 4);  // the sub-layers show
}

// Every orthogonal map of Debian's Tiled examples and of a Debian game draws as Tiled draws
// it, but for what the conversion tells it cannot keep: tiles larger than the map's grid
// (Kesp spaces tiles by their own size) and maps without tile layers.
TEST(Tiled, RealMapsDrawAsTiledDrawsThem) {
    ScratchFolder folder, pictures;
    const std::vector<std::string> maps = realTiledMaps(folder);
    size_t compared = 0, identical = 0;
    std::string table = "| map | drawn as Tiled draws it |\n|---|---|\n";
    for (const std::string& tmx : maps) {
        SCOPED_TRACE(tmx);
        const std::string name = tmx.substr(folder.path().size() + 1), kmap = tmx + ".kmap";
        if (!isOrthogonalMap(tmx)) {
            table += "| " + name + " | not orthogonal |\n";
            continue;
        }
        const Outcome converted = run(kespMap() + " convert " + quote(tmx) + " " + quote(kmap));
        ASSERT_EQ(converted.status, 0) << converted.err;
        if (converted.err.find("Kesp spaces them by their own size") != std::string::npos) {
            table += "| " + name + " | no: its tiles are larger than its grid, told as lost |\n";
            continue;
        }
        const std::string differs = drawsAsTiledDraws(tmx, kmap, pictures);
        if (differs.find("nothing to draw") != std::string::npos) {
            table += "| " + name + " | nothing to draw: no tile layers |\n";
            continue;
        }
        ++compared;
        EXPECT_EQ(differs, "");
        identical += differs.empty();
        table += "| " + name + " | " + (differs.empty() ? std::string("identical") : differs) + " |\n";
    }
    std::cout << table << "Real Tiled maps drawn as Tiled draws them: " << identical << " of " << compared << "\n";
    EXPECT_GE(compared, 40u);
}

}  // namespace
}  // namespace kesp::test
