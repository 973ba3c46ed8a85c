#pragma once
// A Kesp map owned by the tool: the parts a map file carries, what the file said about
// itself, and loading and saving through the product's own reader and writer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapfile/kesp_ostream.h"
#include "mapfile/owned_map.h"
#include "mapfile/map_file_format.h"
#include "mapfile/map_read_listener.h"
#include "mapfile/tileset_paths.h"

namespace kesp::tool {

// How tileset paths are stored and resolved: the origin and its folders (Kesp's rules).
struct PathSettings {
    uint32_t origin = kDefaultOrigin;
    std::string appPath;
    std::string userPath;
};

struct BlockSeen {
    uint32_t id;
    uint32_t offset;
    uint32_t size;
};

struct KespMap : OwnedMap {
    // The stored form of each tileset's path, where it is known (as a file held it); a
    // save forms the others from the tileset's path by the origin's rule.
    std::vector<std::optional<std::string>> storedPaths;
    // Which blocks a save writes.
    uint32_t blockOptions = kWithProperties | kWithLayers | kWithTilesets;
};

struct LoadResult {
    bool opened = false;
    bool loaded = false;  // a map file whose block list ended without a fault
    uint16_t version = 0;
    uint32_t fileBytes = 0;
    std::vector<BlockSeen> blocks;
    std::vector<MapReadReport> reports;
    std::vector<std::string> reportNames;  // the name each report carried, kept
};

// Reads a map file into `map` (which should be empty). Never throws for the file's content;
// throws ToolError when the file cannot be opened.
LoadResult loadKespFile(const std::string& fileName, const PathSettings& paths, KespMap& map);

// Writes the map through a temporary file renamed into place. Throws ToolError when the
// output cannot be written.
void saveKespFile(const std::string& fileName, KespMap& map, int32_t level, const PathSettings& paths);

// The compression levels (0 to 10) at which a save gives exactly `fileBytes`, saved as the
// file named `fileName`; empty when none does (another writer, an older version, damage).
std::vector<int32_t> levelsReproducing(KespMap& map, const std::vector<uint8_t>& fileBytes,
                                       const PathSettings& paths, const std::string& fileName);

// levelsReproducing in two steps, for a program with other work on the map. Made, it has
// walked the map at each level (a walk changes the tilesets' paths and puts them back, so it
// needs the map alone); levels() then compresses the map's grids on every core, which only
// reads the map and may run beside other readers of it. `fileBytes` and the map outlive it.
class LevelProof {
public:
    LevelProof(KespMap& map, const std::vector<uint8_t>& fileBytes, const PathSettings& paths,
               const std::string& fileName);
    std::vector<int32_t> levels();  // once

private:
    struct Trial {
        int32_t level;
        bool walked = false;
        std::vector<DeferredPayload> payloads;
        std::atomic<bool> failed{false};
    };
    const std::vector<uint8_t>& fileBytes_;
    std::vector<std::unique_ptr<Trial>> trials_;
};

// The tool's fixed-size settings fields for the path rules.
struct PathFields {
    explicit PathFields(const PathSettings& paths);
    char appPath[256] = {};
    char userPath[256] = {};
};

std::vector<uint8_t> readWholeFile(const std::string& fileName);
std::string blockName(uint32_t id);

}  // namespace kesp::tool
