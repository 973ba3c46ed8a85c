// kesp-map check and info on clean, damaged and broken files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "tests/tools/tool_fixture.h"
#include "tests/unit/map_bytes.h"
#include "tests/unit/map_file_samples.h"

namespace kesp::test {
namespace {

// A small clean file: one property, one tileset (its image beside it), one 2 x 1 layer with
// a sub-layer.
std::vector<uint8_t> cleanFile(const ScratchFolder& folder) {
    // The image has to exist beside the map, because check reports a tileset whose image is
    // missing and the file would no longer count as clean.
    tool::savePng(folder / "tiles.png", tileImage(2, 1, 8, 8));
    tool::KespMap map;
    addIntProperty(map, "hp", 5);
    addTileset(map, "tiles.png", 0x00FF00FF);
    Layer& layer = addLayer(map, 2, 1);
    fillTiles(layer, [](uint32_t x, uint32_t) { return Tile{uint8_t(x), 0}; });
    // The info tests expect this compression level, 6. The offsets in the tests below also depend
    // on the exact content written here, so changing a name or adding an entry shifts them.
    tool::saveKespFile(folder / "clean.kmap", map, 6, tool::PathSettings{});
    const std::string text = readText(folder / "clean.kmap");
    return {text.begin(), text.end()};
}

// Status 0 means nothing was found, 1 that the file loads with findings, and 2 that it does not
// load.
TEST(Check, ExitStatusAndOneSentencePerFinding) {
    ScratchFolder folder;
    const std::vector<uint8_t> clean = cleanFile(folder);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int status;
        std::vector<std::string> sentences;
    };
    // Five bytes fewer leave the block headers whole and shorten the data of the last block, the
    // layers.
    std::vector<uint8_t> cut(clean.begin(), clean.end() - 5);
    std::vector<uint8_t> unknown = clean;
    // A four-letter tag and four zero bytes form the header of an empty block. It starts where the
    // clean file ends, so the expected offset 122 is also the clean file's length.
    for (uint8_t b : std::vector<uint8_t>{'J', 'U', 'N', 'K', 0, 0, 0, 0}) unknown.push_back(b);
    std::vector<uint8_t> version = clean;
    // The version is stored low byte first at offset 8: 261 is 0x0105, so changing its 5 to 6
    // makes it 262.
    version[8] = 6;
    // The layers block starts at 10 + 18 + 23 = 51; its 8-byte header and two more bytes put layer
    // entry 0 at 61. In the duplicate case, the header (10), the block header (8) and the count
    // (2) put the first entry at 20; it takes 2 bytes of name, 1 of type and 4 of value, so the
    // second starts at 27.
    const Case cases[] = {
        {"clean", clean, 0, {"clean"}},
        // The header takes 10 bytes, the properties block 18, the tilesets block 23.
        {"cut inside the last payload", cut, 1,
         {"offset 61: the layers block is cut short by the end of the file: layer entry 0 keeps",
          "loads, with 1 thing skipped or mended"}},
        {"unknown block at the end", unknown, 2, {"offset 122: unknown block \"JUNK\": the load fails here", "does not load"}},
        {"version 262", version, 2, {"offset 8: version 262 is not one the reader accepts", "does not load"}},
        {"not a map file", {'P', 'K', 3, 4}, 2, {"offset 0: not a Kesp map file"}},
        {"duplicate property", MapBytes().header(261).block("MAP ", MapBytes().u16(2).shortText("a").u8(0).u32(1)
                                                                        .shortText("a").u8(1).u32(0)).data,
         1, {"offset 27: property entry 1 repeats the name \"a\"; the first entry's value is kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder / "case.kmap";
        writeText(file, std::string(c.bytes.begin(), c.bytes.end()));
        const Outcome r = run(kespMap() + " check " + quote(file));
        EXPECT_EQ(r.status, c.status) << r.out;
        // Looks for parts of the output, so the wording around these sentences may change without
        // breaking the test.
        for (const std::string& sentence : c.sentences) EXPECT_NE(r.out.find(sentence), std::string::npos) << r.out;
    }
}

TEST(Check, AStoredPathTheOriginCannotResolveIsUsedAsItIs) {
    ScratchFolder folder;
    cleanFile(folder);
    // The application folder joined with the stored path would exceed the 255 bytes a path
    // holds. The path stands at 41: the header 10, properties 18, tilesets block header 8,
    // count 1, colour 4.
    const std::string longFolder = "/" + std::string(250, 'a');
    // The folder is 251 characters and tiles.png adds 9, so the joined path has at least 260, over
    // the limit of 255.
    const Outcome r = run(kespMap() + " --origin 1 --app-path " + longFolder + " check " + quote(folder / "clean.kmap"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("offset 41: tileset 0: the stored path \"tiles.png\" cannot be resolved by the origin's rule"),
              std::string::npos)
        << r.out;
    // The same file without the origin options is clean, which shows that the finding came from
    // the origin's rule and not from the file.
    EXPECT_EQ(run(kespMap() + " check " + quote(folder / "clean.kmap")).status, 0) << "the image is beside the map";
}

// A path that resolves to where there is no image: check says so (render would draw none
// of the tileset's tiles), and the file still loads.
TEST(Check, ATilesetImageThatIsNotThereIsAFinding) {
    ScratchFolder folder;
    cleanFile(folder);
    // Here the joined path is short enough to form, so the finding is about the missing image. The
    // test counts on the machine having no /games/tiles.png.
    const Outcome r = run(kespMap() + " --origin 1 --app-path /games check " + quote(folder / "clean.kmap"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("offset 41: tileset 0: there is no image at \"/games/tiles.png\""), std::string::npos) << r.out;
}

TEST(Info, TextAndJsonDescribeTheFile) {
    ScratchFolder folder;
    cleanFile(folder);
    const Outcome text = run(kespMap() + " info " + quote(folder / "clean.kmap"));
    // Stops the test here on failure, since searching the output of a failed run would add only
    // noise.
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* line : {"version: 261\n", "compression level: 6", "block options: 7 (properties, layers, tilesets)\n",
                             "  0: \"tiles.png\" -> \"", "transparent colour 0x00FF00FF\n",
                             "  0: 2 x 1 tiles of 16 x 16, tileset 0, collision tileset same", "  \"hp\": integer 5\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
    const Outcome json = run(kespMap() + " info --json " + quote(folder / "clean.kmap"));
    ASSERT_EQ(json.status, 0);
    const nlohmann::json info = nlohmann::json::parse(json.out);
    EXPECT_EQ(info["version"], 261);
    EXPECT_EQ(info["blockOptions"], 7);
    EXPECT_EQ(info["compressionLevels"][0], 6);
    EXPECT_EQ(info["layers"][0]["width"], 2);
    // The text form above prints "same" for this layer's collision tileset, while the JSON form
    // gives the number 255.
    EXPECT_EQ(info["layers"][0]["collisionTileset"], 255);
    EXPECT_EQ(info["tilesets"][0]["stored"], "tiles.png");
    EXPECT_EQ(info["properties"][0]["value"], 5);
}

TEST(Info, OlderVersionsGiveTheirDefaultTileSize) {
    ScratchFolder folder;
    // The versions lie on both sides of 259, from which the default tile size is no longer in the
    // file; 20 x 10 is what the older samples carry.
    for (uint32_t version : {256u, 258u, 259u}) {
        const MapBytes sample = versionSample(version);
        writeText(folder / "old.kmap", std::string(sample.data.begin(), sample.data.end()));
        const Outcome r = run(kespMap() + " info " + quote(folder / "old.kmap"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("version: " + std::to_string(version) + "\n"), std::string::npos);
        EXPECT_NE(r.out.find(version < 259 ? "default tile size: 20 x 10\n" : "default tile size: not in the file"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("compression level: unknown"), std::string::npos);  // this writer writes 261 only
    }
}

// Gives every group a different name, so check has to gather them into one line by kind and can't
// merge them as identical lines. With 1000 groups and three named, the expected line ends in 997
// more.
std::string repeatedGroups(size_t count) {
    std::string groups;
    for (size_t i = 0; i < count; ++i) groups += "<group name=\"g" + std::to_string(i) + "\"/>";
    return groups;
}

// check on a Tiled map tells what a conversion would lose or repack, each kind of loss in
// one line and each repeated line once with its count, and writes nothing.
TEST(Check, ATiledMapIsCheckedAsItsConversion) {
    ScratchFolder folder;
    cleanFile(folder);
    // The converted map is the input of the first case below, so a failed conversion ends the test
    // at once.
    ASSERT_EQ(run(kespMap() + " convert " + quote(folder / "clean.kmap") + " " + quote(folder / "clean.tmx")).status, 0);
    const std::string layer2x2 = "<layer name=\"Tile Layer 1\" width=\"2\" height=\"2\"><data encoding=\"csv\">0,0,0,0</data></layer>";
    struct Case {
        const char* what;
        std::string text;  // empty: the converted clean map
        int status;
        std::vector<std::string> sentences;
    };
    // In the lossy map the declared 40 x 30 size is larger than its one 2 x 2 layer, which gives
    // the finding about the map size. The property o appears twice with different values but
    // yields the same message, hence one line with a count of 2.
    const Case cases[] = {
        {"what convert wrote", "", 0, {"converts whole"}},
        {"lossy",
         "<map width=\"40\" height=\"30\" tilewidth=\"16\" tileheight=\"16\"><properties>"
         "<property name=\"o\" type=\"object\" value=\"1\"/><property name=\"o\" type=\"object\" value=\"2\"/>"
         "</properties>" + layer2x2 + "<objectgroup name=\"a\"/><objectgroup name=\"b\"/><objectgroup name=\"c\"/>" +
             repeatedGroups(1000) + "</map>",
         1,
         {": lost: 3 object layers (\"a\", \"b\", \"c\") are not kept\n",
          ": lost: 1,000 groups (\"g0\", \"g1\", \"g2\" and 997 more) are undone",
          ": lost: the map is 40 x 30 tiles; Kesp keeps no map size, and its tile layers cover only 2 x 2\n",
          ": lost: the property \"o\" is of type object, which Kesp has no property for (2 times)\n",
          ": converts, with 5 lost and 0 noted\n"}},
        {"broken", "<map width=\"4\"", 2, {": does not convert: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = c.text.empty() ? folder / "clean.tmx" : folder / "case.tmx";
        if (!c.text.empty()) writeText(file, c.text);
        // Counted after case.tmx is written, so a different number after the run means that check
        // itself added or removed a file.
        const auto before = std::distance(std::filesystem::directory_iterator(folder.path()), {});
        const Outcome r = run(kespMap() + " check " + quote(file));
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        for (const std::string& sentence : c.sentences) EXPECT_NE(r.out.find(sentence), std::string::npos) << sentence << "\n" << r.out;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), before);
    }
}

TEST(Info, ATiledMapIsDescribedAsItsConversion) {
    ScratchFolder folder;
    cleanFile(folder);
    ASSERT_EQ(run(kespMap() + " convert " + quote(folder / "clean.kmap") + " " + quote(folder / "clean.tmj")).status, 0);
    const Outcome text = run(kespMap() + " info " + quote(folder / "clean.tmj"));
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* line : {"format: Tiled JSON map, described as the Kesp map that convert makes of it\n",
                             "compression level: 6\n", "  0: 2 x 1 tiles of 16 x 16, tileset 0", "  \"hp\": integer 5\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
    const Outcome json = run(kespMap() + " info --json " + quote(folder / "clean.tmj"));
    ASSERT_EQ(json.status, 0);
    const nlohmann::json info = nlohmann::json::parse(json.out);
    EXPECT_EQ(info["format"], "json");
    // The input is a Tiled map and has no Kesp file version of its own, so the field is present
    // but null.
    EXPECT_TRUE(info["version"].is_null());
    EXPECT_EQ(info["layers"][0]["width"], 2);
}

}  // namespace
}  // namespace kesp::test
