/*
 * Supplies the tool tests with inputs and a way to run programs: tile images drawn pixel by pixel,
 * maps built in memory, scratch folders, and a shell runner that hands back exit status and
 * output. A test picks a map from testMaps(), and its builder writes any images it needs into a
 * scratch folder and fills a KespMap through the small add and fill helpers. The test then saves
 * that map and runs commands on the file. Image paths in a built map point into the scratch
 * folder, so the folder must outlive the work on them.
 */
#include "tool_fixture.h"

#include <zstd.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "layer_data.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/property_map.h"
#include "model/sub_layer_ops.h"
#include "model/tileset_list.h"
#include "tests/unit/rich_layer.h"

namespace kesp::test {

ScratchFolder::ScratchFolder() {
    static int next = 0;
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one process.
    path_ = (std::filesystem::temp_directory_path() / ("kesp_tool_" + std::to_string(getpid()) + "_" + std::to_string(next++)))
                .string();
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::filesystem::remove_all(path_, ignored);
}

// Colours tell the tiles apart: red grows with the column, green with the row, and a cross through
// the middle changes red and blue. Off the cross, tile (0, 0) is (60, 30, 90), or 0x5A1E3C with
// red in the low byte. Beyond four columns or rows the sums pass 255 and wrap.
tool::Image tileImage(uint32_t columns, uint32_t rows, uint32_t w, uint32_t h) {
    tool::Image image;
    image.width = columns * w;
    image.height = rows * h;
    image.rgba.resize(size_t{image.width} * image.height * 4);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint32_t c = x / w, r = y / h;
            uint8_t* p = &image.rgba[(size_t{y} * image.width + x) * 4];
            const bool cross = x % w == w / 2 || y % h == h / 2;
            p[0] = static_cast<uint8_t>(40 + 50 * c + (cross ? 0 : 20));
            p[1] = static_cast<uint8_t>(30 + 60 * r);
            p[2] = static_cast<uint8_t>(cross ? 200 : 90);
            p[3] = 255;
            // Comes after the cross so that it wins: each tile's first pixel is magenta, the
            // 0xFF00FF that some maps name as transparent.
            if (x % w == 0 && y % h == 0) {
                p[0] = 255;
                p[1] = 0;
                p[2] = 255;
            }
        }
    return image;
}

std::string zstdLayerData(const std::vector<uint32_t>& gids) {
    std::string bytes;
    for (uint32_t gid : gids)
        for (int k = 0; k < 4; ++k) bytes += static_cast<char>(gid >> (8 * k));
    // Sized for the worst case, then cut to the length ZSTD_compress returns; base64 would
    // otherwise carry the padding too.
    std::string frame(ZSTD_compressBound(bytes.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), bytes.data(), bytes.size(), 3));
    return tool::base64Encode(frame);
}

// Packs red lowest and alpha highest: (1, 0, 7, 237) gives 0xED070001. x and y must lie inside the
// image.
uint32_t pixelAt(const tool::Image& image, uint32_t x, uint32_t y) {
    const uint8_t* p = &image.rgba[(size_t{y} * image.width + x) * 4];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

Layer& addLayer(tool::KespMap& map, uint32_t width, uint32_t height, uint16_t tileWidth, uint16_t tileHeight) {
    return *kesp::addLayer(*map.layers, tileWidth, tileHeight, width, height);
}

void addTileset(tool::KespMap& map, const std::string& path, uint32_t color) {
    Tileset* t = appendTileset(*map.tilesets, map.currentTileset, 0);
    assignTilesetPath(*t, path.c_str());
    t->transparentColor = color;
    map.currentTileset = nullptr;
}

void addIntProperty(tool::KespMap& map, const std::string& name, int32_t value) {
    MapProperty p{};
    p.type = kPropertyInt;
    p.intValue = value;
    setProperty(*map.properties, name.c_str(), p);
}

void addFloatProperty(tool::KespMap& map, const std::string& name, float value) {
    MapProperty p{};
    p.type = kPropertyFloat;
    p.floatValue = value;
    setProperty(*map.properties, name.c_str(), p);
}

void addTextProperty(tool::KespMap& map, const std::string& name, const std::string& value) {
    MapProperty p{};
    p.type = kPropertyText;
    // Only lends the caller's buffer, good until that string goes; the text ends at its first zero
    // byte.
    p.textValue = const_cast<char*>(value.c_str());
    setProperty(*map.properties, name.c_str(), p);
}

void fillTiles(Layer& layer, const std::function<Tile(uint32_t x, uint32_t y)>& tile) {
    for (uint32_t y = 0; y < layer.height; ++y)
        for (uint32_t x = 0; x < layer.width; ++x) layer.tiles[y * layer.width + x] = tile(x, y);
}

// Copies the bytes in list order, so the result can be compared by value and outlasts the layer.
std::vector<std::vector<uint8_t>> subLayerCells(const Layer& layer) {
    std::vector<std::vector<uint8_t>> all;
    for (const SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s)
        all.emplace_back(s->cells, s->cells + cellGridBytes(*s));
    return all;
}

namespace {

// Sub-layers of every cell size the file can carry, with cells that differ.
void addSubLayers(Layer& layer) {
    // Runs on across the sub-layers, so each starts from a different point of the same repeatable
    // sequence.
    uint32_t seed = 7;
    for (int32_t size : {0, 1, 2, 3, 4, 6, 200}) {
        // The default value has four different bytes for the small sizes, so a swapped or dropped
        // byte shows: size 1 gets 0x02040608. Size 200 does not fit int8_t and arrives as -56.
        addSubLayer(layer, static_cast<int8_t>(size), 0x01020304u * static_cast<uint32_t>(size + 1));
        // last is one past the end.
        SubLayer& s = layer.subLayers.last[-1];
        // The shift turns cells into bytes: 5 x 3 cells at slotShift 1 are 30 bytes. A sub-layer
        // without cells is left alone.
        for (size_t i = 0; s.cells && i < (size_t{s.width} * s.height) << s.slotShift; ++i)
            s.cells[i] = static_cast<uint8_t>(seed = seed * 1103515245 + 12345) ;
    }
}

void richMap(tool::KespMap& map, const std::string& folder) {
    tool::savePng(folder + "/grass.png", tileImage(4, 2, 16, 16));
    tool::savePng(folder + "/small.png", tileImage(4, 4, 8, 8));
    addTileset(map, folder + "/grass.png", 0xFF00FF);
    addTileset(map, folder + "/small.png", 0x00123456);
    Layer& a = addLayer(map, 5, 3);
    fillTiles(a, [](uint32_t x, uint32_t y) { return (x + y) % 3 == 2 ? kEmptyTile : Tile{uint8_t(x % 4), uint8_t(y % 2)}; });
    setLayerFieldsAwayFromDefaults(a);
    // Set after the call above, so that 6 stands whatever that call stores.
    a.frameOffsetLink = 6;
    addSubLayers(a);
    Layer& empty = addLayer(map, 0, 0);
    addSubLayer(empty, 2, 9);
    Layer& small = addLayer(map, 7, 5, 8, 8);
    small.tilesetIndex = 1;
    small.visible = 0;
    small.wrapY = 1;
    fillTiles(small, [](uint32_t x, uint32_t y) { return Tile{uint8_t((x * 3 + y) % 4), uint8_t((x + y * 2) % 4)}; });
    addIntProperty(map, "hp", -5);
    addIntProperty(map, "big", INT32_MIN);
    addFloatProperty(map, "speed", 2.5f);
    addFloatProperty(map, "third", 1.0f / 3.0f);
    // A lone \xe9 byte is not valid UTF-8, so the text cannot go into a UTF-8 file as it is.
    addTextProperty(map, "name", "Hero of the caf\xe9");
    addTextProperty(map, "", "");
    addTextProperty(map, "kesp.blocks", "a property of the map's own, named like ours");
    addTextProperty(map, "lines", "one\ntwo\tthree");
}

// What only Kesp's own round trip keeps: texts Tiled rewrites, numbers it shortens, no file.
void oddMap(tool::KespMap& map, const std::string& folder) {
    tool::savePng(folder + "/grass.png", tileImage(4, 2, 16, 16));
    addTileset(map, folder + "/grass.png", 0xAB00FF00);
    addTileset(map, "hero_tiles");
    addTileset(map, "");
    Layer& a = addLayer(map, 3, 2);
    // The image has columns 0 to 3 and rows 0 to 1, so columns 7 and 8 and row 9 lie outside it.
    fillTiles(a, [](uint32_t x, uint32_t y) {
        return x == 0 ? Tile{0xFF, uint8_t(y)} : x == 1 ? Tile{uint8_t(7 + y), 0} : Tile{1, 9};  // half-empty, beyond
    });
    // NaN is unequal even to itself, so a round trip has to be judged by bytes, not by comparing
    // floats.
    a.opacity = std::nanf("");
    a.scrollX = -std::numeric_limits<float>::infinity();
    a.visible = 2;
    a.wrapX = 9;
    Layer& zero = addLayer(map, 2, 2, 0, 12);
    fillTiles(zero, [](uint32_t x, uint32_t) { return Tile{uint8_t(x), 0}; });
    Layer& far = addLayer(map, 2, 1);
    far.tilesetIndex = 200;
    fillTiles(far, [](uint32_t x, uint32_t) { return Tile{uint8_t(x * 100), 254}; });
    addFloatProperty(map, "nan", std::nanf("7"));
    addFloatProperty(map, "precise", 0.1234567f);
    // XML turns a bare carriage return into a line feed, and XML 1.0 has no way to write \x01.
    addTextProperty(map, "cr", "a\rb\x01");
}

// The default blocks of a new object: no tilesets block, so layers name tilesets the file
// does not hold.
void noTilesetsMap(tool::KespMap& map, const std::string&) {
    map.blockOptions = 3;
    Layer& a = addLayer(map, 4, 4);
    a.tilesetIndex = 2;
    fillTiles(a, [](uint32_t x, uint32_t y) { return Tile{uint8_t(x), uint8_t(y)}; });
    Layer& b = addLayer(map, 3, 1, 32, 32);
    fillTiles(b, [](uint32_t x, uint32_t) { return Tile{uint8_t(x), 0}; });
    addIntProperty(map, "level", 3);
}

void emptyMap(tool::KespMap&, const std::string&) {}

}  // namespace

const std::vector<NamedMap>& testMaps() {
    // Keep "rich" first, as a Tiled test takes testMaps()[0]. The flag says whether a map survives
    // Tiled's rewriting; where false, that test skips it.
    static const std::vector<NamedMap> maps = {
        {"rich", richMap, true},
        {"odd", oddMap, false},
        {"no tilesets block", noTilesetsMap, true},
        {"empty", emptyMap, true},
    };
    return maps;
}

// Binary, so that comparisons are byte for byte. A file that cannot be opened reads as "", so two
// missing files compare equal.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string quote(const std::string& text) {
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome run(const std::string& command) {
    ScratchFolder folder;
    const std::string out = folder / "out", err = folder / "err";
    // The redirections bind to the last command of the line, so a chain of commands would be
    // captured only in part.
    const int raw = std::system((command + " >" + quote(out) + " 2>" + quote(err)).c_str());
    // Both files are read before the folder's destructor removes them. Status is -1 when the shell
    // could not be started or did not exit normally.
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(err), readText(out)};
}

std::string kespMap() {
    const char* command = std::getenv("KESP_MAP_COMMAND");
    // An empty variable counts as unset. Callers put the result into the command line unquoted, so
    // it may carry arguments.
    return command && *command ? command : KESP_MAP_BINARY;
}

std::vector<std::string> realTiledMaps(const ScratchFolder& folder) {
    const std::string examples = "/usr/share/doc/tiled/examples", game = std::string(KESP_TILED_CORPUS) + "/mrrescue";
    EXPECT_TRUE(std::filesystem::exists(examples)) << "Tiled's examples are not installed";
    EXPECT_TRUE(std::filesystem::exists(game)) << game << " is missing: the tiled_corpus test fetches it";
    std::vector<std::string> maps;
    // The expectations above only record a failure; returning here keeps copy from throwing on a
    // missing folder.
    if (!std::filesystem::exists(examples) || !std::filesystem::exists(game)) return maps;
    // Works on copies, since unpacking replaces files and tests write beside the maps.
    std::filesystem::copy(examples, folder / "examples", std::filesystem::copy_options::recursive);
    std::filesystem::copy(game, folder / "game", std::filesystem::copy_options::recursive);
    EXPECT_EQ(run("find " + quote(folder / "examples") + " -name '*.gz' -exec gunzip -f {} +").status, 0);
    // Must follow the unpacking, or maps stored as .gz would be missed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path().extension() == ".tmx" || entry.path().extension() == ".json") maps.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps reports the same from run to run.
    std::sort(maps.begin(), maps.end());
    return maps;
}

bool isOrthogonalMap(const std::string& file) {
    // Matches both orientation="orthogonal" in XML and "orientation": "orthogonal" in JSON.
    static const std::regex orthogonal("orientation\"?\\s*[=:]\\s*\"orthogonal\"");
    return std::regex_search(readText(file), orthogonal);
}

}  // namespace kesp::test
