#include "kesp_map.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/kesp_ostream.h"
#include "mapfile/map_writer.h"
#include "mapfile/tileset_paths.h"
#include "every_core.h"
#include "input_files.h"
#include "output_file.h"
#include "platform/paths.h"
#include "tool_error.h"

namespace kesp::tool {

namespace {

class Collector : public MapReadListener {
public:
    explicit Collector(LoadResult& result) : result_(result) {}
    void block(uint32_t id, uint32_t offset, uint32_t size) override {
        result_.blocks.push_back({id, offset, size});
        if (id == kTilesetsBlock) tilesetPaths.clear();  // a later block replaces the tilesets
    }
    void report(const MapReadReport& report) override {
        result_.reports.push_back(report);
        result_.reportNames.push_back(report.name ? report.name : "");
    }
    void version(uint16_t version) override { result_.version = version; }
    void tilesetPath(uint32_t, uint32_t offset) override { tilesetPaths.push_back(offset); }

    std::vector<uint32_t> tilesetPaths;  // offsets of the stored paths of the tilesets read last

private:
    LoadResult& result_;
};

void copyField(char (&field)[256], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), text.size() < 255 ? text.size() : 255);
}

}  // namespace

PathFields::PathFields(const PathSettings& paths) {
    copyField(appPath, paths.appPath);
    copyField(userPath, paths.userPath);
}

namespace {

// A folder opens for reading on Linux and then fails every read: it is refused by name.
void refuseFolder(const std::string& fileName) {
    std::error_code error;
    if (std::filesystem::is_directory(fileName, error)) throw ToolError("cannot read " + fileName + ": it is a folder");
}

bool existsWithinReach(const char* path) {
    bringWithinReach(path);
    return platform::pathExists(path);
}

}  // namespace

std::vector<uint8_t> readWholeFile(const std::string& fileName) {
    bringWithinReach(fileName);
    refuseFolder(fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw ToolError("cannot open " + fileName);
    try {
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure& e) {
        throw ToolError("cannot read " + fileName + ": " + e.code().message());
    }
}

std::string blockName(uint32_t id) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(id >> (8 * i));
        name += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

LoadResult loadKespFile(const std::string& fileName, const PathSettings& paths, KespMap& map) {
    LoadResult result;
    bringWithinReach(fileName);
    refuseFolder(fileName);
    KespIStream in(fileName.c_str());
    if (!in.good()) throw ToolError("cannot open " + fileName);
    result.opened = true;
    result.fileBytes = in.remaining();
    // Stored paths are read as they are (the custom origin never resolves them); the
    // user's origin resolves them afterwards with the product's own rule.
    const MapReadSettings settings{kWithProperties | kWithLayers | kWithTilesets,
                                   PathRules{kOriginCustom, "", "", fileName.c_str()}, 0, [](Tileset&, void*) { return true; },
                                   nullptr, nullptr};
    Collector collector(result);
    result.loaded = readMap(in, map.content(), settings, &collector);
    map.currentTileset = nullptr;
    uint32_t blocks = 0;
    for (const BlockSeen& b : result.blocks) blocks |= blockOption(b.id);
    map.blockOptions = blocks;

    const PathFields fields(paths);
    const PathRules rules{paths.origin, fields.appPath, fields.userPath, fileName.c_str()};
    map.storedPaths.clear();
    for (uint32_t i = 0; i < arrayCount(*map.tilesets); ++i) {
        Tileset& tileset = map.tilesets->first[i];
        map.storedPaths.emplace_back(tileset.path);
        char stored[kPathFieldSize];
        std::memcpy(stored, tileset.path, sizeof stored);
        if (stored[0] == '\0') continue;
        const uint32_t offset = i < collector.tilesetPaths.size() ? collector.tilesetPaths[i] : 0;
        if (!resolveStoredPath(rules, stored, tileset.path)) {
            result.reports.push_back(MapReadReport{MapReadFinding::kPathNotResolved, offset, i, 0, 0, 0, 0, nullptr});
            result.reportNames.push_back(stored);
        } else if (originUsesFiles(paths.origin) && !existsWithinReach(tileset.path)) {
            result.reports.push_back(MapReadReport{MapReadFinding::kImageNotFound, offset, i, 0, 0, 0, 0, nullptr});
            result.reportNames.push_back(tileset.path);
        }
    }
    return result;
}

namespace {

// Writes with each tileset's stored form in its path field and the custom origin, which
// stores paths unchanged; the paths are given back afterwards. True when the whole file
// reached the stream's file or memory.
bool writeKesp(KespOStream& out, KespMap& map, const PathSettings& paths, const std::string& fileName) {
    const PathFields fields(paths);
    const PathRules rules{paths.origin, fields.appPath, fields.userPath, fileName.c_str()};
    const uint32_t count = arrayCount(*map.tilesets);
    std::vector<std::string> resolved(count);
    for (uint32_t i = 0; i < count; ++i) {
        Tileset& tileset = map.tilesets->first[i];
        resolved[i] = tileset.path;
        char stored[kPathFieldSize];
        if (i < map.storedPaths.size() && map.storedPaths[i]) copyField(stored, *map.storedPaths[i]);
        else formStoredPath(rules, tileset.path, stored);
        std::memcpy(tileset.path, stored, sizeof stored);
    }
    bool good = false;
    if (out.good()) {
        writeMap(out, map.content(), map.blockOptions, PathRules{kOriginCustom, "", "", fileName.c_str()});
        good = out.finish();
    }
    for (uint32_t i = 0; i < count; ++i) copyField(map.tilesets->first[i].path, resolved[i]);
    return good;
}

}  // namespace

void saveKespFile(const std::string& fileName, KespMap& map, int32_t level, const PathSettings& paths) {
    // The payloads, independent zlib streams, are compressed first, on every core, each by a
    // stream of its own, as the file's stream would; the file's stream then writes them in
    // order. A walk of the map with a stream into memory finds them.
    struct Payloads {
        std::vector<std::pair<const void*, uint32_t>> wanted;
        std::vector<std::vector<uint8_t>> made;
        size_t next = 0;
    } payloads;
    {
        KespOStream walk(level);
        walk.takePayloadsFrom(
            [](void* context, const void* data, uint32_t size, const uint8_t** bytes, uint32_t* length) {
                static_cast<Payloads*>(context)->wanted.emplace_back(data, size);
                *bytes = nullptr;
                *length = 0;
                return true;
            },
            &payloads);
        writeKesp(walk, map, paths, fileName);
    }
    payloads.made.resize(payloads.wanted.size());
    onEveryCore(payloads.wanted.size(), [&](size_t i) {
        KespOStream one(level);
        one.writeCompressed(payloads.wanted[i].first, payloads.wanted[i].second);
        if (!one.finish() || one.memorySize() < sizeof(uint32_t)) throw ToolError("cannot compress the map's grids");
        payloads.made[i].assign(one.memoryBytes() + sizeof(uint32_t), one.memoryBytes() + one.memorySize());
    });
    writeOutput(fileName, [&](const std::string& temporary) {
        payloads.next = 0;
        KespOStream out(temporary.c_str(), level);
        out.takePayloadsFrom(
            [](void* context, const void* data, uint32_t size, const uint8_t** bytes, uint32_t* length) {
                Payloads& p = *static_cast<Payloads*>(context);
                if (p.next >= p.wanted.size() || p.wanted[p.next] != std::pair{data, size}) return false;
                const std::vector<uint8_t>& made = p.made[p.next++];
                *bytes = made.data();
                *length = static_cast<uint32_t>(made.size());
                return true;
            },
            &payloads);
        return writeKesp(out, map, paths, fileName);
    });
}

std::vector<int32_t> levelsReproducing(KespMap& map, const std::vector<uint8_t>& fileBytes, const PathSettings& paths,
                                       const std::string& fileName) {
    return LevelProof(map, fileBytes, paths, fileName).levels();
}

LevelProof::LevelProof(KespMap& map, const std::vector<uint8_t>& fileBytes, const PathSettings& paths,
                       const std::string& fileName)
    : fileBytes_(fileBytes) {
    // Levels that give zlib the same level give the same bytes: each is tried once. A stream
    // compares all but the payloads, stopping at the first byte the file does not have, and
    // leaves the payloads, independent zlib streams, to levels().
    if (fileBytes.size() > UINT32_MAX) return;
    for (int32_t level = 0; level <= kMaxCompressionLevel; ++level) {
        if (!trials_.empty() && compressorLevel(trials_.back()->level) == compressorLevel(level)) continue;
        auto trial = std::make_unique<Trial>();
        trial->level = level;
        const PayloadDeferral defer = [](void* context, const DeferredPayload& payload) {
            static_cast<Trial*>(context)->payloads.push_back(payload);
        };
        KespOStream check(level, fileBytes.data(), static_cast<uint32_t>(fileBytes.size()), defer, trial.get());
        trial->walked = writeKesp(check, map, paths, fileName);
        trials_.push_back(std::move(trial));
    }
}

std::vector<int32_t> LevelProof::levels() {
    // The payloads are compressed at once on every core, each stopping at its first slice
    // that differs. Each trial's first payloads come first: a level that does not reproduce
    // the file is told apart early, and the cores turn to the payloads of the one that does.
    std::vector<std::pair<size_t, size_t>> pieces;  // (payload, trial)
    for (size_t p = 0;; ++p) {
        const size_t before = pieces.size();
        for (size_t t = 0; t < trials_.size(); ++t)
            if (trials_[t]->walked && p < trials_[t]->payloads.size()) pieces.emplace_back(p, t);
        if (pieces.size() == before) break;
    }
    onEveryCore(pieces.size(), [&](size_t i) {
        Trial& trial = *trials_[pieces[i].second];
        if (trial.failed) return;
        const DeferredPayload& payload = trial.payloads[pieces[i].first];
        if (!compressesTo(payload.data, payload.size, trial.level, fileBytes_.data() + payload.offset, payload.length))
            trial.failed = true;
    });
    std::vector<int32_t> levels;
    for (int32_t level = 0; level <= kMaxCompressionLevel; ++level)
        for (const auto& trial : trials_)
            if (compressorLevel(trial->level) == compressorLevel(level) && trial->walked && !trial->failed)
                levels.push_back(level);
    return levels;
}

}  // namespace kesp::tool
