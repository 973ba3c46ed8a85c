// The Tiled extension inside Tiled itself, headless: opening a Kesp map gives the Tiled map
// kesp-map gives, saving a Tiled map gives the Kesp file kesp-map gives, with the same loss
// lines, and every damaged file is refused with nothing written and nothing left hanging.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/tools/tool_fixture.h"
#include "tests/unit/map_file_samples.h"

namespace kesp::test {
namespace {

using namespace kesp::tool;

// The Tiled the tests run: Debian's own, or the command KESP_TILED_COMMAND names (one that
// takes Tiled's arguments, such as scripts/newer-tiled.sh).
std::string tiledCommand() {
    const char* command = std::getenv("KESP_TILED_COMMAND");
    return command && *command ? command : "tiled";
}

// Tiled with the extension installed in a configuration folder of its own, and with `script`,
// when given, beside it: an extension of the test's own, which Tiled runs as it starts, after
// the extension (Tiled loads its extensions in the order of their names).
class TiledWithExtension {
public:
    explicit TiledWithExtension(const std::string& script = "") {
        std::filesystem::create_directories(home_ / "config/tiled/extensions");
        std::filesystem::create_directories(home_ / "runtime");
        chmod((home_ / "runtime").c_str(), 0700);
        std::error_code error;
        installed_ = std::filesystem::copy_file(KESP_TILED_EXTENSION, home_ / "config/tiled/extensions/kesp.js", error);
        if (!script.empty()) writeText(home_ / "config/tiled/extensions/zz-test.js", script);
    }
    bool installed() const { return installed_; }
    // A run that takes longer than a minute has hung: `timeout` ends it with status 124.
    // `workingFolder`: where Tiled runs, for file names given relative to it.
    Outcome operator()(const std::string& arguments, const std::string& workingFolder = ".") const {
        return run(command(arguments, workingFolder));
    }
    // The same with `folder` mounted read-only for Tiled alone (in a mount namespace of its own).
    Outcome withReadOnly(const std::string& folder, const std::string& arguments) const {
        return run("unshare -rm sh -c " + quote("mount --bind " + quote(folder) + " " + quote(folder) +
                                                " && mount -o remount,bind,ro " + quote(folder) + " && " +
                                                command(arguments, ".")));
    }
    // Tiled's own folder, where its settings are.
    std::string configFolder() const { return home_ / "config/tiled"; }

private:
    std::string command(const std::string& arguments, const std::string& workingFolder) const {
        return "cd " + quote(workingFolder) + " && XDG_CONFIG_HOME=" + quote(home_ / "config") +
               " XDG_RUNTIME_DIR=" + quote(home_ / "runtime") + " QT_QPA_PLATFORM=offscreen timeout 60 " +
               tiledCommand() + " " + arguments;
    }

    ScratchFolder home_;
    bool installed_ = false;
};

constexpr int kHung = 124;

const TiledWithExtension& tiled() {
    static const TiledWithExtension instance;
    return instance;
}

// Every test starts here: without the bundle there is nothing to test.
class TiledExtension : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tiled().installed()) << KESP_TILED_EXTENSION << " is missing: run scripts/build-tiled-extension.sh";
    }
};

Outcome kespMapRun(const std::string& arguments) { return run(kespMap() + " " + arguments); }

bool exists(const std::string& file) { return std::filesystem::exists(file); }

// The lines after `prefix` in a program's error output, in order.
std::vector<std::string> linesAfter(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    return lines;
}

// Both ways of turning a Kesp file into a Tiled map give the same TMX from Tiled's writer:
// the extension's map, and kesp-map's TMX read and written again by Tiled. True when they do.
bool expectSameTiledMap(const std::string& kmap, const std::string& folder) {
    const Outcome ours = tiled()("--export-map tmx " + quote(kmap) + " " + quote(folder + "/ext.tmx"));
    EXPECT_EQ(ours.status, 0) << ours.err;
    const Outcome converted = kespMapRun("convert " + quote(kmap) + " " + quote(folder + "/km.tmx"));
    EXPECT_EQ(converted.status, 0) << converted.err;
    const Outcome again = tiled()("--export-map tmx " + quote(folder + "/km.tmx") + " " + quote(folder + "/again.tmx"));
    EXPECT_EQ(again.status, 0) << again.err;
    // The value tileset's picture is named after each map (and opening writes none).
    static const std::regex valuePicture("source=\"[^\"]*kesp_values[^\"]*\\.png\"");
    const std::string a = std::regex_replace(readText(folder + "/ext.tmx"), valuePicture, "source=\"values\""),
                      b = std::regex_replace(readText(folder + "/again.tmx"), valuePicture, "source=\"values\"");
    EXPECT_EQ(a, b);
    return ours.status == 0 && converted.status == 0 && again.status == 0 && !a.empty() && a == b;
}

// The tileset images repacked beside a Kesp file named `stem`.kmap in `folder`, taken away:
// each file's name after the stem, and its pixels.
std::map<std::string, Image> takeRepackedImages(const std::string& folder, const std::string& stem) {
    std::map<std::string, Image> images;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem + ".", 0) == 0 && entry.path().extension() == ".png")
            images.emplace(name.substr(stem.size()), loadImage(entry.path().string()));
    }
    for (const auto& [name, image] : images) std::filesystem::remove(folder + "/" + stem + name);
    return images;
}

// Both ways of turning a Tiled map into a Kesp file give the same bytes and the same losses,
// and the same pixels in the tileset images they repack beside it. Each writes out.kmap in
// turn (the names of repacked images follow the map's), kept as ext.kmap and km.kmap.
bool expectSameKespFile(const std::string& tmx, const std::string& folder) {
    const std::string out = folder + "/out.kmap";
    const Outcome ours = tiled()("--export-map kesp " + quote(tmx) + " " + quote(out));
    EXPECT_EQ(ours.status, 0) << ours.err;
    const std::string a = readText(out);
    writeText(folder + "/ext.kmap", a);
    const std::map<std::string, Image> ourImages = takeRepackedImages(folder, "out");
    const Outcome converted = kespMapRun("convert " + quote(tmx) + " " + quote(out));
    EXPECT_EQ(converted.status, 0) << converted.err;
    const std::string b = readText(out);
    writeText(folder + "/km.kmap", b);
    const std::map<std::string, Image> theirImages = takeRepackedImages(folder, "out");
    EXPECT_EQ(a, b);
    bool sameImages = ourImages.size() == theirImages.size();
    EXPECT_EQ(ourImages.size(), theirImages.size());
    for (const auto& [name, image] : theirImages) {
        const auto found = ourImages.find(name);
        const bool same = found != ourImages.end() && found->second.rgba == image.rgba &&
                          found->second.width == image.width && found->second.opaque == image.opaque;
        EXPECT_TRUE(same) << "the extension's repacked image out" << name << " is not kesp-map's";
        sameImages = sameImages && same;
    }
    const auto lost = linesAfter(ours.err, "qml: lost: "), noted = linesAfter(ours.err, "qml: note: ");
    EXPECT_EQ(lost, linesAfter(converted.err, "kesp-map: lost: "));
    EXPECT_EQ(noted, linesAfter(converted.err, "kesp-map: note: "));
    return ours.status == 0 && converted.status == 0 && !a.empty() && a == b && sameImages &&
           lost == linesAfter(converted.err, "kesp-map: lost: ") && noted == linesAfter(converted.err, "kesp-map: note: ");
}

struct KespCase {
    std::string name;
    std::function<void(const std::string& file, const std::string& folder)> write;
    bool tiledReadsTheToolsTmx = true;  // Tiled refuses texts with control characters in XML
};

std::vector<KespCase> kespCorpus() {
    std::vector<KespCase> cases;
    for (const NamedMap& test : testMaps())
        cases.push_back({test.name, [&test](const std::string& file, const std::string& folder) {
                             KespMap map;
                             test.build(map, folder);
                             saveKespFile(file, map, 6, PathSettings{});
                         },
                         test.tiledKeepsIt});
    for (uint32_t version = 256; version <= 261; ++version)
        cases.push_back({"version " + std::to_string(version),
                         [version](const std::string& file, const std::string&) {
                             const std::vector<uint8_t> bytes = versionSample(version).data;
                             writeText(file, std::string(bytes.begin(), bytes.end()));
                         }});
    for (int32_t level = 0; level <= 9; ++level)
        cases.push_back({"rich map at level " + std::to_string(level), [level](const std::string& file, const std::string& folder) {
                             KespMap map;
                             testMaps()[0].build(map, folder);
                             saveKespFile(file, map, level, PathSettings{});
                         }});
    return cases;
}

TEST_F(TiledExtension, OpensEveryKespFileAsKespMapConvertsItAndSavesItAsKespMapDoes) {
    std::cout << "in " << tiled()("--version").out;
    size_t compared = 0, opened = 0, saved = 0;
    const std::vector<KespCase> corpus = kespCorpus();
    for (const KespCase& c : corpus) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string kmap = folder / "map.kmap";
        c.write(kmap, folder.path());
        if (!c.tiledReadsTheToolsTmx) {
            // Nothing to compare with: the extension opens it all the same.
            const Outcome ours = tiled()("--export-map tmx " + quote(kmap) + " " + quote(folder / "ext.tmx"));
            EXPECT_EQ(ours.status, 0) << ours.err;
            continue;
        }
        ++compared;
        opened += expectSameTiledMap(kmap, folder.path());
        saved += expectSameKespFile(folder / "km.tmx", folder.path());
    }
    std::cout << "Kesp files opened in Tiled as kesp-map converts them: " << opened << " of " << compared << "\n"
              << "Tiled maps saved as Kesp files as kesp-map converts them: " << saved << " of " << compared << "\n";
}

TEST_F(TiledExtension, SavesTiledMapsOfEveryDataEncodingAsKespMapDoes) {
    ScratchFolder folder;
    KespMap map;
    testMaps()[0].build(map, folder.path());
    saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
    for (const char* encoding : {"csv", "xml", "base64", "zlib", "gzip"}) {
        SCOPED_TRACE(encoding);
        const std::string tmx = folder / (std::string(encoding) + ".tmx");
        ASSERT_EQ(kespMapRun("convert --encoding " + std::string(encoding) + " " + quote(folder / "map.kmap") + " " + quote(tmx)).status, 0);
        EXPECT_TRUE(expectSameKespFile(tmx, folder.path()));
        EXPECT_EQ(readText(folder / "ext.kmap"), readText(folder / "map.kmap"));
    }
}

// Real Tiled maps (Debian's Tiled examples and a Debian game's): each orthogonal one saves
// as kesp-map converts it, with the same loss lines and the same repacked tileset images; the
// others are refused. perspective_walls' tileset file gives no columns: Tiled and kesp-map
// both take them from the image.
TEST_F(TiledExtension, SavesRealTiledMapsAsKespMapDoes) {
    ScratchFolder folder;
    size_t compared = 0, agreed = 0, refused = 0;
    for (const std::string& tmx : realTiledMaps(folder)) {
        SCOPED_TRACE(tmx);
        if (!isOrthogonalMap(tmx)) {
            const Outcome ours = tiled()("--export-map kesp " + quote(tmx) + " " + quote(folder / "refused.kmap"));
            EXPECT_NE(ours.status, 0);
            EXPECT_FALSE(exists(folder / "refused.kmap"));
            ++refused;
            continue;
        }
        ++compared;
        agreed += expectSameKespFile(tmx, folder.path());
    }
    std::cout << "Real Tiled maps saved as kesp-map converts them: " << agreed << " of " << compared
              << "; not orthogonal, refused: " << refused << "\n";
    EXPECT_GE(compared, 40u);
}

TEST_F(TiledExtension, AMapTiledKeepsComesBackByteForByte) {
    for (const NamedMap& test : testMaps()) {
        if (!test.tiledKeepsIt) continue;
        SCOPED_TRACE(test.name);
        ScratchFolder folder;
        KespMap map;
        test.build(map, folder.path());
        saveKespFile(folder / "map.kmap", map, 9, PathSettings{});
        ASSERT_EQ(tiled()("--export-map tmx " + quote(folder / "map.kmap") + " " + quote(folder / "map.tmx")).status, 0);
        ASSERT_EQ(tiled()("--export-map kesp " + quote(folder / "map.tmx") + " " + quote(folder / "back.kmap")).status, 0);
        EXPECT_EQ(readText(folder / "back.kmap"), readText(folder / "map.kmap"));
        // the same with the file names given relative to the folder Tiled runs in
        std::filesystem::create_directories(folder / "sub");
        ASSERT_EQ(tiled()("--export-map tmx ../map.kmap relative.tmx", folder / "sub").status, 0);
        ASSERT_EQ(tiled()("--export-map kesp relative.tmx ../relative.kmap", folder / "sub").status, 0);
        EXPECT_EQ(readText(folder / "relative.kmap"), readText(folder / "map.kmap"));
    }
}

// A script of what a user does in Tiled, through Tiled's own scripting: the Kesp map
// `folder`/`name` opened through the extension, `edits` made to it, the map saved as a Kesp
// file, `folder`/edited.kmap. `edits` sees the map as `map`, its layers by name as
// `layer(name)` and the value tile of a value as `valueTile(value)`.
std::string editScript(const std::string& folder, const std::string& name, const std::string& edits) {
    return "(function () {\n"
           "  const format = tiled.mapFormat('kesp');\n"
           "  const map = format.read('" + folder + "/" + name + "');\n"
           "  const layer = (name) => map.layers.find((l) => l.name === name);\n"
           "  const values = map.tilesets.find((t) => t.property('kesp.values') === true);\n"
           "  const valueTile = (value) => values.tiles.find((t) => t.property('kesp.value') === value);\n" +
           edits + "  format.write(map, '" + folder + "/edited.kmap');\n})();\n";
}

// The edit script run in Tiled as it starts (Tiled then exports the map, which loads the
// extensions); true when it wrote its map.
bool editInTiled(const std::string& script, const std::string& folder, const std::string& name) {
    const TiledWithExtension editor(script);
    const Outcome ran = editor("--export-map tmx " + quote(folder + "/" + name) + " " + quote(folder + "/opened.tmx"));
    EXPECT_EQ(ran.status, 0) << ran.err;
    return exists(folder + "/edited.kmap");
}

// The guide's walls-and-damage map in `folder`, edited in Tiled.
bool editWallsAndDamage(const std::string& folder, const std::string& edits) {
    std::filesystem::copy_file(KESP_GUIDE_MAPS "/walls-and-damage.kmap", folder + "/walls-and-damage.kmap");
    return editInTiled(editScript(folder, "walls-and-damage.kmap", edits), folder, "walls-and-damage.kmap");
}

// Painted with Tiled's own brush: the value 3 in cell (5, 2) of the damage sub-layer gives the
// file the map object's tests read as a game does (PaintedInTiled), the same from every Tiled.
TEST_F(TiledExtension, PaintingASubLayerWritesTheValueAsTheGameReadsIt) {
    ScratchFolder folder;
    ASSERT_TRUE(editWallsAndDamage(folder.path(),
                                   "  const edit = layer('Tile Layer 1 sub-layer 1').edit();\n"
                                   "  edit.setTile(5, 2, valueTile(3));\n"
                                   "  edit.apply();\n"));
    EXPECT_TRUE(readText(folder / "edited.kmap") == readText(KESP_TILED_PAINTED_MAP))
        << "Tiled saves the painted map otherwise than " << KESP_TILED_PAINTED_MAP << " holds";
}

// Every example map, opened in Tiled and saved with no edit, is the same file.
TEST_F(TiledExtension, TheExampleMapsOpenedAndSavedAreTheSameFiles) {
    size_t maps = 0;
    for (const char* examples : {KESP_GUIDE_MAPS, KESP_EXAMPLES_DIR})
        for (const auto& entry : std::filesystem::directory_iterator(examples)) {
            if (entry.path().extension() != ".kmap") continue;
            SCOPED_TRACE(entry.path());
            ScratchFolder folder;
            std::filesystem::copy(examples, folder.path());
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(editInTiled(editScript(folder.path(), name, ""), folder.path(), name));
            EXPECT_EQ(readText(folder / "edited.kmap"), readText(entry.path().string()));
            ++maps;
        }
    EXPECT_GE(maps, 5u);
}

// Erasing a cell gives it the default value; a tile layer added by the naming rule, with
// kesp.cellsize, is a new sub-layer of that size, holding what was painted into it.
TEST_F(TiledExtension, ErasingAndAddingSubLayersInTiled) {
    ScratchFolder folder;
    ASSERT_TRUE(editWallsAndDamage(folder.path(),
                                       "  const walls = layer('Tile Layer 1 sub-layer 0').edit();\n"
                                       "  walls.setTile(0, 0, null);\n"
                                       "  walls.apply();\n"
                                       "  const added = new TileLayer('Tile Layer 1 sub-layer 2');\n"
                                       "  added.resize(Qt.size(map.width, map.height));\n"
                                       "  added.setProperty('kesp.cellsize', 2);\n"
                                       "  const edit = added.edit();\n"
                                       "  edit.setTile(1, 1, valueTile(7));\n"
                                       "  edit.apply();\n"
                                       "  map.insertLayerAt(map.layerCount, added);\n"));
    KespMap before, after;
    ASSERT_TRUE(loadKespFile(folder / "walls-and-damage.kmap", PathSettings{}, before).loaded);
    ASSERT_TRUE(loadKespFile(folder / "edited.kmap", PathSettings{}, after).loaded);
    ASSERT_EQ(arrayCount(*after.layers), 1u);
    std::vector<std::vector<uint8_t>> expected = subLayerCells(before.layers->first[0]);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(expected[0][0], 1);  // a wall
    expected[0][0] = 0;
    std::vector<uint8_t> added(2 * 20 * 12, 0);
    added[2 * (1 * 20 + 1)] = 7;  // low byte first
    expected.push_back(added);
    const Layer& layer = after.layers->first[0];
    EXPECT_EQ(subLayerCells(layer), expected);
    ASSERT_EQ(arrayCount(layer.subLayers), 3u);
    EXPECT_EQ(layer.subLayers.first[2].cellSize, 2);
}

// A map in a folder nobody may write opens as anywhere else, and nothing is left behind in
// Tiled's own folder, where the extension takes the moment's files.
TEST_F(TiledExtension, OpensAMapInAFolderNobodyCanWrite) {
    ScratchFolder folder;
    const std::string shelf = folder / "shelf";
    std::filesystem::create_directories(shelf);
    KespMap map;
    testMaps()[0].build(map, shelf);
    saveKespFile(shelf + "/map.kmap", map, 6, PathSettings{});
    const Outcome ours = tiled().withReadOnly(shelf, "--export-map tmx " + quote(shelf + "/map.kmap") + " " +
                                                         quote(folder / "ext.tmx"));
    ASSERT_EQ(ours.status, 0) << ours.err;
    EXPECT_TRUE(expectSameTiledMap(shelf + "/map.kmap", folder.path()));
    for (const auto& entry : std::filesystem::directory_iterator(tiled().configFolder()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// A Tiled map with what Kesp cannot keep: names, a group, an object layer, flipped tiles, a
// layer of two tilesets, a tint, a fractional offset and properties of other kinds.
constexpr const char* kLossyMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="5" height="4" tilewidth="16" tileheight="16" infinite="0" nextlayerid="6" nextobjectid="2">
 <properties>
  <property name="ok" type="bool" value="true"/>
  <property name="colour" type="color" value="#ff102030"/>
  <property name="kesp.other" value="x"/>
 </properties>
 <tileset firstgid="1" name="grass" tilewidth="16" tileheight="16" tilecount="8" columns="4">
  <image source="grass.png" width="64" height="32"/>
 </tileset>
 <tileset firstgid="9" name="small" tilewidth="8" tileheight="8" tilecount="16" columns="4">
  <image source="small.png" width="32" height="32"/>
 </tileset>
 <group id="1" name="Outdoors">
  <layer id="2" name="Ground" width="4" height="3" offsetx="2.5" tintcolor="#80ff0000">
   <data encoding="csv">1,2,2147483651,4,5,6,7,8,9,10,0,1</data>
  </layer>
 </group>
 <objectgroup id="3" name="Things">
  <object id="1" x="3" y="4" width="5" height="6"/>
 </objectgroup>
 <layer id="4" name="Tile Layer 2" width="3" height="2" opacity="0.3">
  <properties>
   <property name="kesp.wrapx" type="int" value="1"/>
   <property name="custom" value="kept?"/>
  </properties>
  <data encoding="csv">1,0,1073741825,0,3,0</data>
 </layer>
</map>
)";

TEST_F(TiledExtension, SavingTellsTheLossesKespMapTells) {
    ScratchFolder folder;
    savePng(folder / "grass.png", tileImage(4, 2, 16, 16));
    savePng(folder / "small.png", tileImage(4, 4, 8, 8));
    writeText(folder / "lossy.tmx", kLossyMap);
    EXPECT_TRUE(expectSameKespFile(folder / "lossy.tmx", folder.path()));
    const Outcome ours = tiled()("--export-map kesp " + quote(folder / "lossy.tmx") + " " + quote(folder / "again.kmap"));
    EXPECT_GE(linesAfter(ours.err, "qml: lost: ").size(), 7u) << ours.err;
    // Its flipped tiles are kept, in a repacked image: told as a note.
    EXPECT_NE(ours.err.find("qml: note: the tileset \"grass\" is repacked into again.grass.png"), std::string::npos) << ours.err;
}

// Layer data compressed with zstd saves as kesp-map converts it, also from Tiled's command
// line, where the map is Tiled's to read only.
TEST_F(TiledExtension, SavesZstdLayerDataAsKespMapDoes) {
    ScratchFolder folder;
    savePng(folder / "grass.png", tileImage(4, 2, 16, 16));
    savePng(folder / "small.png", tileImage(4, 4, 8, 8));
    std::string map = kLossyMap;
    const std::string csv = "<data encoding=\"csv\">1,0,1073741825,0,3,0</data>";
    map.replace(map.find(csv), csv.size(),
                "<data encoding=\"base64\" compression=\"zstd\">" + zstdLayerData({1, 0, 1073741825, 0, 3, 0}) + "</data>");
    writeText(folder / "zstd.tmx", map);
    EXPECT_TRUE(expectSameKespFile(folder / "zstd.tmx", folder.path()));
}

TEST_F(TiledExtension, AMapKespCannotHoldIsRefusedWithNothingWritten) {
    ScratchFolder folder;
    std::string isometric = kLossyMap;
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    writeText(folder / "iso.tmx", isometric);
    const Outcome ours = tiled()("--export-map kesp " + quote(folder / "iso.tmx") + " " + quote(folder / "iso.kmap"));
    EXPECT_NE(ours.status, 0);
    EXPECT_FALSE(exists(folder / "iso.kmap"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// Damaged copies of a rich map: prefixes, flipped bytes, hostile sizes. Each is refused (an
// error, no output) unless kesp-map's check finds nothing wrong with it, and then it opens
// as kesp-map converts it. No run may hang.
TEST_F(TiledExtension, RefusesDamagedFilesWithoutHangingOrWriting) {
    ScratchFolder folder;
    KespMap map;
    testMaps()[0].build(map, folder.path());
    saveKespFile(folder / "map.kmap", map, 6, PathSettings{});
    const std::string original = readText(folder / "map.kmap");
    std::vector<std::pair<std::string, std::string>> damaged;
    const size_t size = original.size();
    for (size_t length = 0; length < size; length += size / 24 + 1)
        damaged.emplace_back("prefix of " + std::to_string(length), original.substr(0, length));
    damaged.emplace_back("all but the last byte", original.substr(0, size - 1));
    for (size_t at = 3; at < size; at += size / 24 + 1) {
        std::string flipped = original;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        damaged.emplace_back("byte " + std::to_string(at) + " flipped", flipped);
    }
    // hostile sizes: the first layer's width and a payload size made huge
    const size_t layers = original.find("LAYR");
    ASSERT_NE(layers, std::string::npos);
    std::string wide = original;
    wide.replace(layers + 10, 4, "\xff\xff\xff\x7f");
    damaged.emplace_back("a layer 2^31 - 1 wide", wide);
    std::string payload = original;
    const size_t main = original.find("MAIN");
    payload.replace(main + 4, 4, "\xff\xff\xff\xff");
    damaged.emplace_back("a tiles payload of 4 GiB", payload);

    size_t refused = 0, opened = 0;
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        const std::string file = folder / "damaged.kmap", out = folder / "damaged.tmx";
        writeText(file, bytes);
        std::filesystem::remove(out);
        const Outcome check = kespMapRun("--origin 4 check " + quote(file));
        const Outcome ours = tiled()("--export-map tmx " + quote(file) + " " + quote(out));
        ASSERT_NE(ours.status, kHung) << "Tiled hung on it";
        if (ours.status != 0) {
            ++refused;
            EXPECT_FALSE(exists(out));
            continue;
        }
        ++opened;
        EXPECT_EQ(check.status, 0) << "opened although kesp-map finds it damaged: " << check.out;
        EXPECT_TRUE(expectSameTiledMap(file, folder.path()));
    }
    std::cout << "damaged files: " << damaged.size() << ", refused " << refused << ", opened (clean by kesp-map check) "
              << opened << "\n";
    EXPECT_GT(refused, damaged.size() / 2);
}

}  // namespace
}  // namespace kesp::test
