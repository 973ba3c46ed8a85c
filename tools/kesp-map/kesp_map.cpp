/*
 * Loads a Kesp map file into a KespMap and writes one back, keeping each tileset's stored path
 * beside its resolved one. loadKespFile goes through the file twice: as raw bytes, for the version
 * and path offsets, and as a stream for readMap, whose findings Collector gathers in the
 * LoadResult. Both ways out share writeKesp: saveKespFile runs it under writeOutput, kespFileBytes
 * on a scratch file. levelsReproducing calls kespFileBytes for one level after another and
 * compares the results with given bytes.
 */
#include "kesp_map.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/map_writer.h"
#include "mapfile/tileset_paths.h"
#include "output_file.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

class Collector : public MapReadListener {
public:
    // Only a reference is kept, so the result must outlive the collector.
    explicit Collector(LoadResult& result) : result_(result) {}
    void block(uint32_t id, uint32_t offset, uint32_t size) override { result_.blocks.push_back({id, offset, size}); }
    void report(const MapReadReport& report) override {
        result_.reports.push_back(report);
        // A null name becomes an empty string rather than being skipped, so that reportNames and
        // reports keep matching indexes.
        result_.reportNames.push_back(report.name ? report.name : "");
    }

private:
    LoadResult& result_;
};

void copyField(char (&field)[256], const std::string& text) {
    // The whole field is zeroed first and at most 255 bytes are copied, so the last byte always
    // ends the string: a text of 300 characters is cut to 255. Zeroing also leaves no remains of a
    // longer earlier path.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size() < 255 ? text.size() : 255);
}

// The offset of tileset entry `index`'s path in the last tilesets block, walked from the
// file's bytes; the block's own offset when the entry cannot be found there.
uint32_t tilesetPathOffset(const std::vector<uint8_t>& bytes, const LoadResult& result, uint32_t index) {
    // The loop runs on after a match, so a later tilesets block replaces an earlier one; with
    // none, the offset stays 0.
    uint32_t block = 0;
    for (const BlockSeen& b : result.blocks)
        if (b.id == kTilesetsBlock) block = b.offset;
    size_t at = static_cast<size_t>(block) + 9;
    // An entry takes 5 bytes plus the length held in its fifth byte: a path of 12 bytes moves the
    // position on by 17. The bound is tested before each length is read, so a truncated file ends
    // the walk early.
    for (uint32_t i = 0; i < index && at + 4 < bytes.size(); ++i) at += 5 + bytes[at + 4];
    return at + 4 < bytes.size() ? static_cast<uint32_t>(at + 4) : block;
}

}  // namespace

KespMap::KespMap()
    : layers(createLayerList()), tilesets(createTilesetList()), properties(createPropertyMap()) {}

KespMap::~KespMap() {
    destroyLayerList(layers);
    destroyTilesetList(tilesets, nullptr);  // the tool's tilesets hold no surfaces
    destroyPropertyMap(properties);
}

MapContent KespMap::content() {
    return MapContent{*layers, *tilesets, currentTileset, *properties, defaultTileWidth, defaultTileHeight};
}

PathFields::PathFields(const PathSettings& paths) {
    // Puts the settings' strings into fixed 256-byte fields, cut to fit by copyField, for building
    // PathRules.
    copyField(appPath, paths.appPath);
    copyField(userPath, paths.userPath);
}

std::vector<uint8_t> readWholeFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw ToolError("cannot open " + fileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string blockName(uint32_t id) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte comes first, so 0x44434241 gives "ABCD". Bytes from 0x80 up become '?'
        // whether char is signed or not: they are either negative or not below 0x7F.
        const char c = static_cast<char>(id >> (8 * i));
        name += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

LoadResult loadKespFile(const std::string& fileName, const PathSettings& paths, KespMap& map) {
    LoadResult result;
    // Read before the stream is opened, so a file that cannot be opened throws here. The bytes
    // stay at hand for tilesetPathOffset below.
    const std::vector<uint8_t> bytes = readWholeFile(fileName);
    KespIStream in(fileName.c_str());
    if (!in.good()) throw ToolError("cannot open " + fileName);
    result.opened = true;
    result.fileBytes = static_cast<uint32_t>(bytes.size());
    // The version follows the 8 magic bytes, low byte first: 0x02 0x01 gives 0x0102. A shorter
    // file or another magic leaves the result's initial value.
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), kMapFileMagic, 8) == 0)
        result.version = static_cast<uint16_t>(bytes[8] | bytes[9] << 8);
    // Stored paths are read as they are (the custom origin never resolves them); the
    // user's origin resolves them afterwards with the product's own rule.
    const MapReadSettings settings{kWithProperties | kWithLayers | kWithTilesets,
                                   PathRules{kOriginCustom, "", "", fileName.c_str()}, 0, [](Tileset&, void*) { return true; },
                                   nullptr, nullptr};
    Collector collector(result);
    result.loaded = readMap(in, map.content(), settings, &collector);
    map.currentTileset = nullptr;
    // Gathers which kinds of block the file had, for writeKesp to pass to the writer later. Other
    // ids add nothing, and repeated blocks set the same bit again.
    uint32_t blocks = 0;
    for (const BlockSeen& b : result.blocks)
        blocks |= b.id == kPropertiesBlock ? kWithProperties : b.id == kLayersBlock ? kWithLayers
                : b.id == kTilesetsBlock ? kWithTilesets : 0;
    map.blockOptions = blocks;

    const PathFields fields(paths);
    const PathRules rules{paths.origin, fields.appPath, fields.userPath, fileName.c_str()};
    map.storedPaths.clear();
    // One stored path is added for each tileset, in order, because writeKesp looks them up by
    // tileset index.
    for (uint32_t i = 0; i < arrayCount(*map.tilesets); ++i) {
        Tileset& tileset = map.tilesets->first[i];
        map.storedPaths.emplace_back(tileset.path);
        char stored[kPathFieldSize];
        // Resolving writes into tileset.path, so the stored text is copied out first to serve as
        // its input and, on failure, as the reported name. An empty path is neither resolved nor
        // reported.
        std::memcpy(stored, tileset.path, sizeof stored);
        if (stored[0] != '\0' && !resolveStoredPath(rules, stored, tileset.path)) {
            // Follows the reader's own reports, with its name pushed next to keep the two lists in
            // step.
            result.reports.push_back(MapReadReport{MapReadFinding::kPathNotResolved, tilesetPathOffset(bytes, result, i),
                                                   i, 0, 0, 0, 0, nullptr});
            result.reportNames.push_back(stored);
        }
    }
    return result;
}

namespace {

// Writes with each tileset's stored form in its path field and the custom origin, which
// stores paths unchanged; the paths are given back afterwards.
bool writeKesp(const std::string& temporary, KespMap& map, int32_t level, const PathSettings& paths,
               const std::string& fileName) {
    const PathFields fields(paths);
    const PathRules rules{paths.origin, fields.appPath, fields.userPath, fileName.c_str()};
    const uint32_t count = arrayCount(*map.tilesets);
    // Keeps the resolved paths while the fields hold stored ones; the map must come out of this
    // function with the paths it came in with.
    std::vector<std::string> resolved(count);
    for (uint32_t i = 0; i < count; ++i) {
        Tileset& tileset = map.tilesets->first[i];
        resolved[i] = tileset.path;
        char stored[kPathFieldSize];
        // A path kept from loading is written back as it was, not formed anew, so a different but
        // equivalent spelling does not change the file. Tilesets past the end of storedPaths, or
        // without an entry there, get one formed from the rules.
        if (i < map.storedPaths.size() && map.storedPaths[i]) copyField(stored, *map.storedPaths[i]);
        else formStoredPath(rules, tileset.path, stored);
        std::memcpy(tileset.path, stored, sizeof stored);
    }
    bool good = false;
    {
        // The result stays false when the stream does not open, and otherwise is what finish
        // returns.
        KespOStream out(temporary.c_str(), level);
        if (out.good()) {
            writeMap(out, map.content(), map.blockOptions, PathRules{kOriginCustom, "", "", fileName.c_str()});
            good = out.finish();
        }
    }
    // Also reached when the write failed, so the caller's map has its resolved paths back either
    // way.
    for (uint32_t i = 0; i < count; ++i) copyField(map.tilesets->first[i].path, resolved[i]);
    return good;
}

}  // namespace

void saveKespFile(const std::string& fileName, KespMap& map, int32_t level, const PathSettings& paths) {
    writeOutput(fileName, [&](const std::string& temporary) { return writeKesp(temporary, map, level, paths, fileName); });
}

// Stored paths are formed for asFileName, not for the scratch file's own place; otherwise paths
// relative to the map's folder would differ from those of the real file.
std::vector<uint8_t> kespFileBytes(KespMap& map, int32_t level, const PathSettings& paths,
                                   const std::string& asFileName) {
    // An array and not a literal, since mkstemp writes the chosen name over the X's.
    char name[] = "/tmp/kesp-map-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw ToolError("cannot make a temporary file");
    // Only the name is needed from here on: writeKesp opens the file again by that name.
    close(fd);
    const bool written = writeKesp(name, map, level, paths, asFileName);
    std::vector<uint8_t> bytes = written ? readWholeFile(name) : std::vector<uint8_t>{};
    // Removed before the failure below is thrown, so a failed write does not leave it behind.
    std::remove(name);
    if (!written) throw ToolError("cannot write a temporary file");
    return bytes;
}

std::vector<int32_t> levelsReproducing(KespMap& map, const std::vector<uint8_t>& fileBytes, const PathSettings& paths,
                                       const std::string& fileName) {
    std::vector<int32_t> levels;
    // Writes the map out in full once for each level and compares byte for byte. Several levels
    // can match: if 8 and 9 do, the result is 8, 9, 10; if none does, it is empty.
    for (int32_t level = 0; level <= 9; ++level)
        if (kespFileBytes(map, level, paths, fileName) == fileBytes) levels.push_back(level);
    // The writer gives zlib its strongest level for 10.
    if (!levels.empty() && levels.back() == 9) levels.push_back(10);
    return levels;
}

}  // namespace kesp::tool
