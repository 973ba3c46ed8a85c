// Kesp -> Tiled -> Kesp gives the same file, through TMX and JSON in every data encoding; a
// Tiled map's tiles, tilesets and properties arrive, and what Kesp cannot keep is listed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include <filesystem>
#include <sstream>

#include "commands.h"
#include "layer_data.h"
#include "conversion.h"
#include "model/property_map.h"
#include "tests/tools/tool_fixture.h"
#include "tiled_files.h"

namespace kesp::test {
namespace {

using namespace kesp::tool;

// Couples the label that appears in a failure trace with the value handed to convert, so that a
// failing round trip names its encoding.
struct Encoding {
    const char* name;
    DataEncoding value;
};
const Encoding kEncodings[] = {{"csv", DataEncoding::kCsv},
                               {"xml", DataEncoding::kXml},
                               {"base64", DataEncoding::kBase64},
                               {"zlib", DataEncoding::kZlib},
                               {"gzip", DataEncoding::kGzip}};

// Runs runConvert inside the test process and gathers what it reports in a string stream. The
// status comes back unchanged: the tests here expect 0 for a conversion that was written and 1 for
// one that strict refused.
int convert(const std::string& in, const std::string& out, DataEncoding encoding = DataEncoding::kCsv,
            bool strict = false, std::string* err = nullptr) {
    std::ostringstream messages;
    ConvertOptions options;
    options.encoding = encoding;
    options.strict = strict;
    const int status = runConvert(in, out, options, CommonOptions{}, messages);
    // The text replaces what err held, so one string can serve several conversions. It is set
    // whatever the status, which lets a failed ASSERT_EQ print the reason.
    if (err) *err = messages.str();
    return status;
}

// Every map is saved at three compression levels, and each saved file makes ten round trips: five
// encodings through two extensions. The comparison is of whole files, so the level has to survive
// as well. The call that converts back names no level; the Tiled file carries it as
// kesp.compressionlevel.
TEST(Conversion, KespThroughTiledFormatsGivesTheSameFile) {
    for (const NamedMap& test : testMaps()) {
        for (int32_t level : {0, 6, 9}) {
            ScratchFolder folder;
            const std::string original = folder / "map.kmap";
            {
                // The map lives only in this inner block. The conversions below start from the
                // saved file and share no state with the model that made it.
                KespMap map;
                test.build(map, folder.path());
                saveKespFile(original, map, level, PathSettings{});
            }
            for (const Encoding& encoding : kEncodings)
                for (const char* extension : {".tmx", ".tmj"}) {
                    SCOPED_TRACE(testing::Message() << test.name << ", level " << level << ", " << encoding.name << extension);
                    const std::string tiled = folder / (std::string("map") + extension), back = folder / "back.kmap";
                    std::string err;
                    ASSERT_EQ(convert(original, tiled, encoding.value), 0);
                    // The way back is strict, so anything reported as lost gives status 1 and ends
                    // the test. A mere note would still give 0, which is why err must be empty
                    // too.
                    ASSERT_EQ(convert(tiled, back, DataEncoding::kCsv, true, &err), 0) << err;
                    EXPECT_EQ(err, "");
                    ASSERT_EQ(readText(back), readText(original));
                }
        }
    }
}

TEST(Conversion, KespFieldsTravelAsNamedProperties) {
    ScratchFolder folder;
    KespMap map;
    // The expected values below belong to the first map of testMaps(), so changing that map or the
    // order of the list means changing them too.
    testMaps()[0].build(map, folder.path());
    // The output path lies in the folder the map was built in, so the first tileset's image is
    // expected as the bare name grass.png. The 6 is the level looked for below in
    // kesp.compressionlevel.
    const TiledMap tiled = kespToTiled(map, ToTiledOptions{PathSettings{}, folder / "m.tmx", 6, {}, {}}).map;
    // Joins type and value with a space, so one comparison checks both: a float property holding
    // 0.5 reads "float 0.5". A name that is not found gives "none", which also lets a test assert
    // that a property was left out.
    auto value = [](const std::vector<TiledProperty>& properties, const std::string& name) {
        for (const TiledProperty& p : properties)
            if (p.name == name) return p.type + " " + p.value;
        return std::string("none");
    };
    const auto& layer = tiled.layers[0].properties;
    EXPECT_EQ(value(layer, "kesp.scrollx"), "float 0.5");
    EXPECT_EQ(value(layer, "kesp.wrapx"), "int 1");
    EXPECT_EQ(value(layer, "kesp.wrapy"), "none");
    EXPECT_EQ(value(layer, "kesp.collisiontileset"), "int 1");
    EXPECT_EQ(value(layer, "kesp.frameoffsetlink"), "int 6");
    // The layer is looked up by its name instead of a position, and the check against end() must
    // come before third is dereferenced.
    const auto third = std::find_if(tiled.layers.begin(), tiled.layers.end(),
                                    [](const TiledLayer& l) { return l.name == "Tile Layer 3"; });
    ASSERT_NE(third, tiled.layers.end());
    EXPECT_EQ(value(third->properties, "kesp.tilewidth"), "int 8");
    // Only the type is compared, by the first six characters, and the value is left open. A
    // missing property gives "none", which fails here as well.
    EXPECT_EQ(value(tiled.properties, "kesp.property.kesp.blocks").substr(0, 6), "string");
    EXPECT_EQ(value(tiled.properties, "kesp.compressionlevel"), "int 6");
    // The bytes c3 a9 are an e with an acute accent in UTF-8, so this checks that text beyond
    // ASCII reaches the Tiled property in that encoding.
    EXPECT_EQ(value(tiled.properties, "name"), "string Hero of the caf\xc3\xa9");
    EXPECT_EQ(tiled.layers[0].opacityText, "0.75");
    EXPECT_EQ(tiled.tilesets[0].image, "grass.png");
    EXPECT_EQ(tiled.tilesets[0].transparent, 0xFF00FFu);
    // 0xFF00FF reads the same with red and blue exchanged, so the line above cannot notice a wrong
    // channel order. This colour can: exchanged, it would be 0x123456.
    EXPECT_EQ(tiled.tilesets[1].transparent, 0x563412u);
    // Layer 0 draws (x % 4, y % 2) from the 4-column grass tileset: gid 1 + column + 4 row.
    EXPECT_EQ(tiled.layers[0].gids[5 + 3], 1u + 3 + 4 * 1);
    // Gid 0 means no tile in Tiled, which is why the first tileset's gids begin at 1.
    EXPECT_EQ(tiled.layers[0].gids[2], 0u);  // an empty tile
}

// A Tiled map as Tiled writes it: two tilesets (one external), a layer using both.
const char* const kTiledMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0">
 <properties>
  <property name="flag" type="bool" value="true"/>
  <property name="tint" type="color" value="#ff102030"/>
  <property name="level" type="file" value="next.tmx"/>
  <property name="count" type="int" value="12"/>
  <property name="ratio" type="float" value="0.25"/>
  <property name="wide" value="&#x0100;"/>
 </properties>
 <tileset firstgid="1" name="grass" tilewidth="16" tileheight="16" tilecount="8" columns="4">
  <image source="grass.png" trans="ff00ff" width="64" height="32"/>
 </tileset>
 <tileset firstgid="9" source="small.tsx"/>
 <layer id="1" name="Tile Layer 1" width="3" height="2" opacity="0.5" offsetx="4" offsety="-2">
  DATA
 </layer>
 <objectgroup id="2" name="things"/>
</map>
)";
// The external tileset of kTiledMap, which has to be written as small.tsx beside the map. With
// firstgid 9 and 16 tiles it covers gids 9 to 24. Its animation is there to be reported as lost,
// and its image path leads from the folder of the .tsx file.
const char* const kTsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="small" tilewidth="16" tileheight="16" tilecount="16" columns="4">
 <image source="art/small.png" width="64" height="64"/>
 <tile id="3"><animation><frame tileid="3" duration="100"/><frame tileid="4" duration="100"/></animation></tile>
</tileset>
)";

// Puts a complete data element where kTiledMap says DATA. The layer is 3 x 2, so the element has
// to supply six gids. The placeholder must stay in the text, because replace throws when find
// returns npos.
std::string tiledMapWithData(const std::string& data) {
    std::string text = kTiledMap;
    text.replace(text.find("DATA"), 4, data);
    return text;
}

TEST(Conversion, TmxDataInEveryEncodingGivesTheTiles) {
    // Gids 2 and 11 name grass (1, 0) and small (2, 0); 0x80000000 flips a tile.
    const std::vector<uint32_t> gids = {2, 0, 11, 0x80000000u | 2, 1, 0};
    // The same six gids in each form. 2147483650 is 0x80000002, gid 2 with the flip bit set. In
    // the XML form an empty cell is a tile element without a gid, which must read as 0. The line
    // break in the CSV and the blanks around the zlib text check that white space is skipped.
    const std::string data[] = {
        "<data encoding=\"csv\">2,0,11,\n2147483650,1,0</data>",
        "<data><tile gid=\"2\"/><tile/><tile gid=\"11\"/><tile gid=\"2147483650\"/><tile gid=\"1\"/><tile/></data>",
        "<data encoding=\"base64\">" + encodeBase64Data(gids, "") + "</data>",
        "<data encoding=\"base64\" compression=\"zlib\">\n   " + encodeBase64Data(gids, "zlib") + "\n  </data>",
        "<data encoding=\"base64\" compression=\"gzip\">" + encodeBase64Data(gids, "gzip") + "</data>",
        "<data encoding=\"base64\" compression=\"zstd\">" + zstdLayerData(gids) + "</data>",
    };
    for (const std::string& d : data) {
        SCOPED_TRACE(d);
        ScratchFolder folder;
        writeText(folder / "map.tmx", tiledMapWithData(d));
        writeText(folder / "small.tsx", kTsx);
        std::string err;
        // Not strict, because this map always loses something, its object layer for one, and
        // strict would then write no file to load.
        ASSERT_EQ(convert(folder / "map.tmx", folder / "map.kmap", DataEncoding::kCsv, false, &err), 0) << err;
        KespMap map;
        loadKespFile(folder / "map.kmap", PathSettings{}, map);
        // One Kesp layer per tileset: grass first, then small.
        ASSERT_EQ(arrayCount(*map.layers), 2u);
        const Layer& grass = map.layers->first[0];
        const Layer& small = map.layers->first[1];
        EXPECT_EQ(grass.tilesetIndex, 0);
        EXPECT_EQ(small.tilesetIndex, 1);
        // Grass starts at gid 1, so gid 2 is index 1, column 1 of row 0. The flipped tile at
        // position 3 lands on the same cell once its flag is removed. Position 2 is empty here
        // because gid 11 belongs to the other tileset.
        const Tile expectGrass[] = {{1, 0}, kEmptyTile, kEmptyTile, {1, 0}, {0, 0}, kEmptyTile};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(grass.tiles[i].column, expectGrass[i].column) << i;
            EXPECT_EQ(grass.tiles[i].row, expectGrass[i].row) << i;
        }
        // Gid 11 less firstgid 9 is index 2, which in four columns is column 2 of row 0.
        EXPECT_EQ(small.tiles[2].column, 2);
        EXPECT_EQ(small.tiles[2].row, 0);
        EXPECT_EQ(grass.opacity, 0.5f);
        // Both Kesp layers come from one Tiled layer and each must carry its opacity and offset,
        // so the checks are spread over the two.
        EXPECT_EQ(small.offsetX, 4);
        EXPECT_EQ(grass.offsetY, -2);
        EXPECT_EQ(map.tilesets->first[1].path, folder / "art/small.png");
        EXPECT_EQ(map.tilesets->first[0].transparentColor, 0xFF00FFu);
        // Each text answers one feature of the sources: the flip bit in the fourth gid, the
        // objectgroup, the animation in kTsx, and the character U+0100 in the property "wide".
        for (const char* lost : {"1 tile is flipped", "object layer \"things\"", "tile animations", "\"wide\" has characters"})
            EXPECT_NE(err.find(lost), std::string::npos) << lost;
        EXPECT_NE(err.find("note: the layer \"Tile Layer 1\" uses 2 tilesets: it becomes 2 Kesp layers"), std::string::npos);
    }
}

// Layer data larger than a piece is one stream made in pieces on every core; data of one
// piece is compressed exactly as zlib alone compresses it with all its memory.
TEST(Conversion, LayerDataIsOneStreamMadeInPieces) {
    std::vector<uint32_t> gids(300000);  // 1.2 MB: two pieces and part of a third
    // A fixed seed makes the data the same in each run. The top byte is a multiple of 7 for 37 of
    // its 256 values, so about one gid in seven takes a value from 0 to 15 and the rest are 1:
    // data that compresses well without being uniform.
    uint32_t state = 1;
    for (uint32_t& gid : gids) {
        state = state * 1664525u + 1013904223u;
        gid = (state >> 24) % 7 == 0 ? state >> 28 : 1;
    }
    for (const char* compression : {"zlib", "gzip"}) {
        SCOPED_TRACE(compression);
        // For data in several pieces only the round trip is checked, not the compressed bytes. The
        // decoder is told how many gids to expect.
        EXPECT_EQ(decodeBase64Data(encodeBase64Data(gids, compression), compression, gids.size()), gids);
    }
    const std::vector<uint32_t> small(gids.begin(), gids.begin() + 1000);
    std::string bytes;
    // Layer data stores each gid as four bytes, lowest first. Shifting gives that order on any
    // machine: gid 1 becomes 01 00 00 00.
    for (const uint32_t gid : small)
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>(gid >> (8 * k));
    z_stream z{};
    // The exact bytes of a deflate stream depend on level, window, memory level and strategy, so
    // these have to agree with what encodeBase64Data uses for the comparison at the end to hold.
    ASSERT_EQ(deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst case for the settings just made, so it has to follow
    // deflateInit2. With that much room a single call with Z_FINISH can complete the stream and
    // return Z_STREAM_END.
    std::string zlibAlone(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(zlibAlone.data());
    z.avail_out = static_cast<uInt>(zlibAlone.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the worst-case size to the bytes written; otherwise the unused zeros at
    // its end would be encoded and compared too.
    zlibAlone.resize(z.total_out);
    deflateEnd(&z);
    EXPECT_EQ(encodeBase64Data(small, "zlib"), base64Encode(zlibAlone));
}

TEST(Conversion, TiledPropertyTypesBecomeKespOnes) {
    ScratchFolder folder;
    writeText(folder / "map.tmx", tiledMapWithData("<data encoding=\"csv\">1,1,1,1,1,1</data>"));
    writeText(folder / "small.tsx", kTsx);
    ASSERT_EQ(convert(folder / "map.tmx", folder / "map.kmap"), 0);
    KespMap map;
    loadKespFile(folder / "map.kmap", PathSettings{}, map);
    // The type decides which of the two values is compared: text for kPropertyText, number for the
    // rest. The other member is only a filler.
    struct Expected {
        const char* name;
        uint32_t type;
        std::string text;
        int32_t number;
    };
    // A bool becomes the integer 1, while a colour and a file path become text. The path stays
    // "next.tmx" because both maps lie in the same folder. The character U+0100 of "wide" arrives
    // as a question mark.
    const Expected expected[] = {{"flag", kPropertyInt, "", 1},           {"tint", kPropertyText, "#ff102030", 0},
                                 {"level", kPropertyText, "next.tmx", 0}, {"count", kPropertyInt, "", 12},
                                 {"wide", kPropertyText, "?", 0}};
    for (const Expected& e : expected) {
        const MapProperty* p = findProperty(*map.properties, e.name);
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_EQ(p->type, e.type) << e.name;
        if (e.type == kPropertyText) EXPECT_EQ(std::string(p->textValue), e.text);
        else EXPECT_EQ(p->intValue, e.number);
    }
    // Checked apart from the table, which has no column for floats. 0.25 is exact in binary, so
    // plain equality holds.
    EXPECT_EQ(findProperty(*map.properties, "ratio")->floatValue, 0.25f);
}

TEST(Conversion, StrictRefusesAnyLossAndWritesNothing) {
    ScratchFolder folder;
    writeText(folder / "map.tmx", tiledMapWithData("<data encoding=\"csv\">1,0,0,0,0,0</data>"));
    writeText(folder / "small.tsx", kTsx);
    std::string err;
    // The tile data itself is harmless; the object layer, the tile animation and the character in
    // "wide" are what is lost. Status 1 marks this refusal, whereas input that cannot be read
    // gives 2 in the tests that run the program.
    EXPECT_EQ(convert(folder / "map.tmx", folder / "map.kmap", DataEncoding::kCsv, true, &err), 1);
    EXPECT_NE(err.find("would be lost; nothing written (--strict)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "map.kmap"));
}

// What older or terser Tiled files leave out is read as Tiled reads it: a tileset without
// columns, tile count or image size takes them from its image; JSON from before Tiled 1.2
// keys tiles by id. Layer names are told in one note, and --strict converts such a map.
TEST(Conversion, TerseAndOlderTiledFilesAndNamedLayers) {
    ScratchFolder folder;
    // Three by two tiles of 16 pixels make an image of 48 x 32. The image has to exist here, since
    // t.tsx gives neither columns nor a tile count nor an image size.
    tool::savePng(folder / "t.png", tileImage(3, 2, 16, 16));
    writeText(folder / "t.tsx", "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\"><image source=\"t.png\"/></tileset>");
    writeText(folder / "terse.tmx",
              "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">"
              "<tileset firstgid=\"1\" source=\"t.tsx\"/>"
              "<layer name=\"Ground\" width=\"2\" height=\"1\"><data encoding=\"csv\">6,4</data></layer>"
              "<layer name=\"Top\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,0</data></layer></map>");
    std::string err;
    // Strict still returns 0, because a lost layer name is reported as a note and only losses make
    // strict refuse.
    ASSERT_EQ(convert(folder / "terse.tmx", folder / "terse.kmap", DataEncoding::kCsv, true, &err), 0) << err;
    EXPECT_NE(err.find("note: 2 layers (\"Ground\", \"Top\") lose their names: Kesp numbers its layers"), std::string::npos)
        << err;
    KespMap map;
    loadKespFile(folder / "terse.kmap", PathSettings{}, map);
    ASSERT_EQ(arrayCount(*map.layers), 2u);
    const Layer& ground = map.layers->first[0];
    EXPECT_EQ(ground.tiles[0].column, 2);  // gid 6: the last of 3 columns, second row
    EXPECT_EQ(ground.tiles[0].row, 1);
    // Gid 4 is index 3, which wraps to the second row only if the tileset has 3 columns; with 4 it
    // would be column 3 of the first row.
    EXPECT_EQ(ground.tiles[1].column, 0);
    EXPECT_EQ(ground.tiles[1].row, 1);

    // Here "tiles" and "tileproperties" are objects whose keys are tile ids, not arrays of tiles.
    // Reading them is proved by the two losses they must cause.
    writeText(folder / "old.json",
              R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":16,"tileheight":16,
      "tilesets":[{"firstgid":1,"name":"t","tilewidth":16,"tileheight":16,"tilecount":6,"columns":3,"image":"t.png",
        "imagewidth":48,"imageheight":32,"tiles":{"0":{"animation":[{"tileid":1,"duration":100}]}},
        "tileproperties":{"1":{"solid":true}}}],
      "layers":[{"type":"tilelayer","name":"Tile Layer 1","width":1,"height":1,"data":[2]}]})");
    ASSERT_EQ(convert(folder / "old.json", folder / "old.kmap", DataEncoding::kCsv, false, &err), 0) << err;
    for (const char* lost : {"the tileset \"t\" has tile animations", "the tileset \"t\" has tile properties"})
        EXPECT_NE(err.find(lost), std::string::npos) << lost << "\n" << err;
}

// A file property's path leads from the Tiled map's folder; in the Kesp file it leads from
// the Kesp file's, wherever that is written.
TEST(Conversion, FilePropertiesLeadFromTheKespFile) {
    ScratchFolder folder;
    // The folders have to be there before the conversions write into them: an output path in a
    // folder that does not exist makes convert fail.
    std::filesystem::create_directories(folder / "maps/deeper");
    std::filesystem::create_directories(folder / "other");
    writeText(folder / "maps/map.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"16\" "
                                       "tileheight=\"16\"><properties><property name=\"next\" type=\"file\" "
                                       "value=\"levels/2.tmx\"/></properties><layer name=\"Tile Layer 1\" width=\"1\" "
                                       "height=\"1\"><data encoding=\"csv\">0</data></layer></map>");
    // All three values name the same target, maps/levels/2.tmx, as seen from the output's folder.
    // Nothing creates that file, so the path is rewritten without the target having to exist.
    const std::pair<const char*, const char*> cases[] = {
        {"maps/map.kmap", "levels/2.tmx"}, {"other/map.kmap", "../maps/levels/2.tmx"}, {"maps/deeper/map.kmap", "../levels/2.tmx"}};
    for (const auto& [output, expected] : cases) {
        SCOPED_TRACE(output);
        ASSERT_EQ(convert(folder / "maps/map.tmx", folder / output), 0);
        KespMap map;
        loadKespFile(folder / output, PathSettings{}, map);
        const MapProperty* next = findProperty(*map.properties, "next");
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next->textValue, expected);
    }
}

// An image whose size is not the one the map says is taken at its own size, as Tiled takes
// it: its columns and tiles come from the image, and a note tells it.
TEST(Conversion, AnImageOfAnotherSizeThanItsTilesetSaysIsTakenAsItIs) {
    ScratchFolder folder;
    // The image is 32 x 32, two columns of two tiles, while the map below claims 64 x 32 with four
    // columns and eight tiles.
    savePng(folder / "t.png", tileImage(2, 2, 16, 16));
    writeText(folder / "map.tmx", "<map orientation=\"orthogonal\" width=\"4\" height=\"1\" tilewidth=\"16\" "
                                  "tileheight=\"16\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
                                  "tileheight=\"16\" tilecount=\"8\" columns=\"4\"><image source=\"t.png\" "
                                  "width=\"64\" height=\"32\"/></tileset><layer name=\"Tile Layer 1\" width=\"4\" "
                                  "height=\"1\"><data encoding=\"csv\">1,2,3,4</data></layer></map>");
    std::string err;
    ASSERT_EQ(convert(folder / "map.tmx", folder / "map.kmap", DataEncoding::kCsv, true, &err), 0) << err;
    EXPECT_NE(err.find("note: the tileset \"t\" says its image is 64 x 32; the image is 32 x 32, which is taken"),
              std::string::npos)
        << err;
    KespMap map;
    loadKespFile(folder / "map.kmap", PathSettings{}, map);
    const Tile* tiles = map.layers->first[0].tiles;
    // The cells follow from two columns: gid 3 is index 2 and so starts the second row. With the
    // four columns the map claims, it would be column 2 of the first row.
    const uint8_t expected[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i].column, expected[i][0]) << i;
        EXPECT_EQ(tiles[i].row, expected[i][1]) << i;
    }
}

// What Tiled 1.9 and later add, classes and a parallax origin, is told as lost, from TMX and
// from JSON alike.
TEST(Conversion, NewerTiledAdditionsAreToldAsLost) {
    ScratchFolder folder;
    writeText(folder / "map.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"16\" "
                                  "tileheight=\"16\" class=\"Level\" parallaxoriginx=\"8\"><tileset firstgid=\"1\" "
                                  "name=\"t\" class=\"Ground\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"1\" "
                                  "columns=\"1\"/><layer name=\"Tile Layer 1\" class=\"Solid\" width=\"1\" height=\"1\">"
                                  "<data encoding=\"csv\">1</data></layer></map>");
    // The TMX map sets only the x of the parallax origin and this one only the y, so either alone
    // must bring the same message.
    writeText(folder / "map.tmj", R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":16,
      "tileheight":16,"class":"Level","parallaxoriginy":-4,"tilesets":[{"firstgid":1,"name":"t","class":"Ground",
      "tilewidth":16,"tileheight":16,"tilecount":1,"columns":1}],
      "layers":[{"type":"tilelayer","name":"Tile Layer 1","class":"Solid","width":1,"height":1,"data":[1]}]})");
    for (const char* map : {"map.tmx", "map.tmj"}) {
        SCOPED_TRACE(map);
        std::string err;
        ASSERT_EQ(convert(folder / map, folder / "map.kmap", DataEncoding::kCsv, false, &err), 0) << err;
        // The line break that ends each text makes sure that the message stops there, with nothing
        // added after it.
        for (const char* line : {"lost: the map has a class\n", "lost: the map has a parallax origin\n",
                                 "lost: the tileset \"t\" has a class\n", "lost: the layer \"Tile Layer 1\" has a class\n"})
            EXPECT_NE(err.find(line), std::string::npos) << line << err;
    }
}

// A map of either format may name an external tileset of either format: each is told by its
// content, whatever its name.
TEST(Conversion, ExternalTilesetsOfEitherFormatFromMapsOfEitherFormat) {
    ScratchFolder folder;
    writeText(folder / "t.tsx", "<tileset name=\"t\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
                                "<image source=\"t.png\" width=\"32\" height=\"32\"/></tileset>");
    writeText(folder / "t.tsj", R"({"type":"tileset","name":"t","tilewidth":16,"tileheight":16,"tilecount":4,
      "columns":2,"image":"t.png","imagewidth":32,"imageheight":32})");
    // Two tilesets by two map formats give four combinations. t.png is never made in this folder,
    // so columns and tile count can come only from what the tilesets declare.
    for (const char* tileset : {"t.tsx", "t.tsj"}) {
        writeText(folder / "map.tmx", std::string("<map orientation=\"orthogonal\" width=\"2\" height=\"1\" "
                                                  "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"") +
                                          tileset + "\"/><layer name=\"Tile Layer 1\" width=\"2\" height=\"1\">"
                                                    "<data encoding=\"csv\">1,4</data></layer></map>");
        writeText(folder / "map.tmj", std::string(R"({"type":"map","orientation":"orthogonal","width":2,"height":1,
          "tilewidth":16,"tileheight":16,"tilesets":[{"firstgid":1,"source":")") + tileset + R"("}],
          "layers":[{"type":"tilelayer","name":"Tile Layer 1","width":2,"height":1,"data":[1,4]}]})");
        for (const char* map : {"map.tmx", "map.tmj"}) {
            SCOPED_TRACE(std::string(map) + " naming " + tileset);
            std::string err;
            ASSERT_EQ(convert(folder / map, folder / "map.kmap", DataEncoding::kCsv, true, &err), 0) << err;
            KespMap kesp;
            loadKespFile(folder / "map.kmap", PathSettings{}, kesp);
            ASSERT_EQ(arrayCount(*kesp.layers), 1u);
            // Gid 4 is index 3, which in two columns is column 1 of row 1.
            EXPECT_EQ(kesp.layers->first[0].tiles[1].column, 1);
            EXPECT_EQ(kesp.layers->first[0].tiles[1].row, 1);
        }
    }
}

// Each layer of an infinite map is cut to the area its chunks cover and placed where they
// start by its offset, so that layers starting at different cells keep their places.
TEST(Conversion, InfiniteMapsAreCutToTheirChunksInTheirPlaces) {
    ScratchFolder folder;
    // The first layer's chunks reach from x -2 to 2 and from y 0 to 1, so it becomes 5 x 2 cells.
    // Tiles are 16 wide but 8 high, so exchanging the two in an offset would show.
    writeText(folder / "map.tmj", R"({"type":"map","orientation":"orthogonal","width":0,"height":0,"tilewidth":16,
      "tileheight":8,"infinite":true,"tilesets":[{"firstgid":1,"name":"t","tilewidth":16,"tileheight":8,
      "tilecount":4,"columns":2,"image":"t.png","imagewidth":32,"imageheight":16}],
      "layers":[{"type":"tilelayer","name":"Tile Layer 1","width":0,"height":0,"x":0,"y":0,"opacity":1,"visible":true,
       "chunks":[{"x":-2,"y":0,"width":2,"height":1,"data":[1,2]},{"x":2,"y":1,"width":1,"height":1,"data":[4]}]},
       {"type":"tilelayer","name":"Tile Layer 2","width":0,"height":0,"x":0,"y":0,"opacity":1,"visible":true,
       "offsetx":3,"chunks":[{"x":-48,"y":-32,"width":1,"height":1,"data":[3]}]},
       {"type":"tilelayer","name":"Tile Layer 3","width":0,"height":0,"x":0,"y":0,"opacity":1,"visible":true,
       "chunks":[{"x":0,"y":0,"width":1,"height":1,"data":[3]}]}]})");
    std::string err;
    ASSERT_EQ(convert(folder / "map.tmj", folder / "map.kmap", DataEncoding::kCsv, false, &err), 0) << err;
    KespMap map;
    loadKespFile(folder / "map.kmap", PathSettings{}, map);
    ASSERT_EQ(arrayCount(*map.layers), 3u);
    const Layer& layer = map.layers->first[0];
    ASSERT_EQ(layer.width, 5u);
    ASSERT_EQ(layer.height, 2u);
    EXPECT_EQ(layer.tiles[1].column, 1);
    // Cell (2, 1) of the Tiled map is column 4 of row 1 after the cut, hence position 1 * 5 + 4 =
    // 9. Its gid 4 is the tile at column 1, row 1.
    EXPECT_EQ(layer.tiles[9].row, 1);
    // An offset is the first covered cell times the tile size, plus the layer's own offset. For
    // the second layer this gives -48 * 16 + 3 = -765 across and -32 * 8 = -256 down.
    const int32_t offsets[][2] = {{-2 * 16, 0}, {-48 * 16 + 3, -32 * 8}, {0, 0}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(map.layers->first[i].offsetX, offsets[i][0]) << i;
        EXPECT_EQ(map.layers->first[i].offsetY, offsets[i][1]) << i;
    }
    EXPECT_NE(err.find("lost: the map is infinite; each layer is cut to the area its chunks cover"), std::string::npos) << err;
    EXPECT_EQ(err.find("chunks start"), std::string::npos) << err;
}

// A loss that befalls many layers is told in one line for all of them, lost tiles counted
// over all; a loss of one layer names it.
TEST(Conversion, LossesOfOneKindOnManyLayersComeInOneLine) {
    ScratchFolder folder;
    std::string layers;
    // 2147483649 is gid 1 with the flip bit set. The first two layers have two such tiles each,
    // which makes the 4 tiles of the expected line, while all five have the parallax property.
    for (int i = 1; i <= 5; ++i)
        layers += "<layer name=\"Hills " + std::to_string(i) + "\" width=\"2\" height=\"1\"><properties>" +
                  "<property name=\"parallax\" type=\"float\" value=\"0.5\"/></properties><data encoding=\"csv\">" +
                  (i <= 2 ? "2147483649,2147483649" : "1,1") + "</data></layer>";
    layers += "<layer name=\"Sky\" width=\"2\" height=\"1\" tintcolor=\"#ff0000\"><data encoding=\"csv\">1,0</data></layer>";
    writeText(folder / "map.tmx", "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"16\" "
                                  "tileheight=\"16\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
                                  "tileheight=\"16\" tilecount=\"4\" columns=\"2\"><image source=\"t.png\" "
                                  "width=\"32\" height=\"32\"/></tileset>" + layers + "</map>");
    std::string err;
    ASSERT_EQ(convert(folder / "map.tmx", folder / "map.kmap", DataEncoding::kCsv, false, &err), 0) << err;
    // At most three names are written out in these lines, so five layers read as three names "and
    // 2 more".
    for (const char* line : {"lost: 2 layers (\"Hills 1\", \"Hills 2\"): 4 tiles are flipped or rotated; Kesp keeps them "
                             "unflipped\n",
                             "lost: 5 layers (\"Hills 1\", \"Hills 2\", \"Hills 3\" and 2 more) have the property "
                             "\"parallax\"\n",
                             "lost: the layer \"Sky\" has a tint colour\n"})
        EXPECT_NE(err.find(line), std::string::npos) << line << err;
    // A layer whose loss was told in a shared line must not get a line of its own as well.
    EXPECT_EQ(err.find("lost: the layer \"Hills"), std::string::npos) << err;
}

TEST(Conversion, HostileTiledFilesFailWithOneLine) {
    // Among these are a layer with fewer gids than cells, one of 65536 x 65536 cells, whose
    // product 2^32 wraps to 0 in 32 bits, a negative tile width, a tileset file that is not there,
    // text where a gid belongs, and XML and JSON that break off.
    const char* const files[] = {
        "<map width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><layer width=\"2\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>",
        "<map width=\"2\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><layer width=\"65536\" height=\"65536\"><data encoding=\"csv\">1</data></layer></map>",
        "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><layer width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"zlib\">eJzLSM3JyQcACG8CWw==</data></layer></map>",
        // zstd data holding more than the layer, and data that is no zstd frame
        "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><layer width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"zstd\">KLUv/QRYQQAAAAAAAAAAAAC7G9vK</data></layer></map>",
        "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><layer width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"zstd\">AAAAAA==</data></layer></map>",
        "<map width=\"1\" height=\"1\" tilewidth=\"-3\" tileheight=\"16\"/>",
        "<map width=\"1\" height=\"1\" tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"missing.tsx\"/></map>",
        "<map><layer",
        "{\"type\":\"map\",\"width\":1,\"height\":1,\"tilewidth\":16,\"tileheight\":16,\"layers\":[{\"type\":\"tilelayer\",\"width\":1,\"height\":1,\"data\":[\"x\"]}]}",
        "{\"type\":\"map\",\"width\":1,\"tilewidth\":16,\"tileheight\":16,\"layers\":[{\"type\":\"tilelayer\",\"width\":4294967295,\"height\":4294967295,\"data\":[]}]}",
        "{\"type\":\"map\"",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        ScratchFolder folder;
        const std::string in = folder / (text[0] == '<' ? "map.tmx" : "map.tmj");
        writeText(in, text);
        // The program runs as a process of its own, so its real exit status and error output are
        // checked, and a crash would show as a wrong status instead of ending the tests.
        const Outcome r = run(kespMap() + " convert " + quote(in) + " " + quote(folder / "out.kmap"));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("kesp-map: ", 0), 0u) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.kmap"));
    }
}

std::string repeated(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string tmxMap(const std::string& layers) {
    return "<map width=\"4\" height=\"4\" tilewidth=\"16\" tileheight=\"16\">" + layers + "</map>";
}

// The layers are inserted as they are, so a caller with several has to put the commas between
// them.
std::string jsonMap(const std::string& layers) {
    return "{\"type\":\"map\",\"width\":4,\"height\":4,\"tilewidth\":16,\"tileheight\":16,\"layers\":[" + layers +
           "]}";
}

// Bounds end a hostile read with one line naming the bound, before the work: nesting that
// would overflow the stack, a zlib bomb, sizes past what a game can load or the file could
// inflate to. A group nesting exactly as deep as allowed still loads.
TEST(Conversion, ReadBoundsEndHostileMapsWithOneLine) {
    // One MiB of zeros compresses to very little, while the 4 x 4 layer it is put in has room for
    // 16 gids of 4 bytes, the 64 bytes named in the expected message.
    const std::string bomb = base64Encode(zlibCompress(std::string(1 << 20, '\0')));
    // Each such layer declares 67,108,864 tiles and holds no data. Forty of them come to about 2.7
    // billion, over 10 GB at four bytes a gid, so the bound must act on the declared sizes.
    const std::string huge = "<layer name=\"big\" width=\"8192\" height=\"8192\"><data encoding=\"csv\"/></layer>";
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // empty: the map loads
    };
    // The cases with 101 and 100 groups fix the limit from both sides. The JSON list of forty
    // layers is one layer followed by 39 that bring their own leading comma. The last case is a
    // single layer of 16,777,216 tiles, refused because so small a file could not hold them.
    const Case cases[] = {
        {"tmx, 100,000 nested groups", tmxMap(repeated("<group>", 100000) + repeated("</group>", 100000)),
         "group layers nest more than 100 deep"},
        {"json, 100,000 nested groups", jsonMap(repeated("{\"type\":\"group\",\"layers\":[", 100000) + repeated("]}", 100000)),
         "group layers nest more than 100 deep"},
        {"tmx, 101 nested groups", tmxMap(repeated("<group>", 101) + repeated("</group>", 101)), "nest more than 100 deep"},
        {"tmx, 100 nested groups", tmxMap(repeated("<group>", 100) + repeated("</group>", 100)), ""},
        {"zlib bomb", tmxMap("<layer name=\"bomb\" width=\"4\" height=\"4\"><data encoding=\"base64\" compression=\"zlib\">" +
                             bomb + "</data></layer>"),
         "layer bomb: compressed data holds more than the 64 bytes that belong"},
        {"forty 8192 x 8192 layers", tmxMap(repeated(huge, 40)), "more than a game can load"},
        {"json, forty 8192 x 8192 layers",
         jsonMap("{\"type\":\"tilelayer\",\"width\":8192,\"height\":8192,\"data\":[]}" +
                 repeated(",{\"type\":\"tilelayer\",\"width\":8192,\"height\":8192,\"data\":[]}", 39)),
         "more than a game can load"},
        {"a small file declaring 4096 x 4096", tmxMap("<layer width=\"4096\" height=\"4096\"><data encoding=\"csv\"/></layer>"),
         "declares more tiles than a map file of"},
    };
    for (const Case& c : cases) {
        // The trace shows the name and not the text, since the nested JSON case alone is more than
        // two million characters long.
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string in = folder / (c.text[0] == '<' ? "map.tmx" : "map.tmj");
        writeText(in, c.text);
        const Outcome r = run(kespMap() + " convert " + quote(in) + " " + quote(folder / "out.kmap"));
        // An empty message marks the map that must load, so the checks for a failure are skipped
        // for it.
        if (std::string(c.message).empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.kmap"));
    }
}

}  // namespace
}  // namespace kesp::test
