/*
 * Carries out the map file actions directly on a record without a host, and turns each result into
 * the condition the action would raise. Saving and loading build their path rules from the same
 * record fields.
 */
#include "tests/core/core_map_host.h"

#include "frame/declarations/ace_ids.h"
#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/map_save.h"

namespace kesp::test {

namespace {

PathRules pathRulesOf(const CoreMapRecord& map, const char* fileName) {
    return PathRules{map.tilesetOrigin, map.appPath, map.userPath, fileName};
}

}  // namespace

int32_t CoreMapHost::save(const char* fileName) {
    const bool saved = saveMapFile(fileName, record_.compressionLevel, record_.owned.content(), record_.blockOptions,
                                   pathRulesOf(record_, fileName));
    return saved ? condition::kFileSaved : condition::kSavingFileFailed;
}

int32_t CoreMapHost::load(const char* fileName) {
    KespIStream in(fileName);
    // Returns before anything is changed, so a file that cannot be opened leaves the map and its
    // selection alone.
    if (!in.good()) return condition::kLoadingFileFailed;
    // No graphics library here: a tileset whose file exists stays without an image.
    const MapReadSettings settings{record_.blockOptions, pathRulesOf(record_, fileName), 0,
                                   [](Tileset&, void*) { return true; }, nullptr, nullptr};
    const bool loaded = readMap(in, record_.owned.content(), settings);
    // Reset even after a failed read, as the selected records may be gone by then; the tileset
    // selection survives if tilesets are not read.
    if (record_.blockOptions & kWithTilesets) record_.currentTileset = nullptr;
    record_.currentLayer = nullptr;
    record_.redraw = 1;
    return loaded ? condition::kFileLoaded : condition::kLoadingFileFailed;
}

}  // namespace kesp::test
