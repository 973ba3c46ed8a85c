// Saving and loading map files. Each call raises exactly one of its two triggers: a load
// while its file is still open (the stream closes when the routine returns), a save once
// its file is complete and in place, or has failed and left the old file as it was.
#include <cstring>

#include "frame/declarations/ace_ids.h"
#include "frame/host_graphics_values.h"
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "images/tileset_images.h"
#include "mapfile/map_file_format.h"
#include "mapfile/map_reader.h"
#include "mapfile/map_save.h"

namespace kesp::routines {

namespace {

MapContent contentOf(MapObject* map) {
    return MapContent{*map->layers,        *map->tilesets,          map->currentTileset,
                      *map->mapProperties, map->defaultTileWidth, map->defaultTileHeight};
}

PathRules pathRulesOf(const MapObject* map, const char* fileName) {
    return PathRules{map->tilesetOrigin, map->appPath, map->userPath, fileName};
}

bool loadTilesetImage(Tileset& tileset, void* context) {
    auto* map = static_cast<MapObject*>(context);
    HostText path;  // the image loader stores the path it is given
    static_assert(sizeof path.text == sizeof tileset.path);
    std::memcpy(path.text, tileset.path, sizeof path.text);
    return setTilesetImageFromFile(tileset, path.text, hostImageFilter(map), map->displayDepth) !=
           ImageResult::kOutOfMemory;
}

}  // namespace

int32_t KESP_STDCALL actLoadMap(MapObject* map, int32_t, int32_t) {
    HostText fileName;
    nextTextParam(map, fileName);
    KespIStream in(fileName.text);
    if (!in.good()) {
        raiseCondition(map, condition::kLoadingFileFailed);
        return 0;
    }
    const MapReadSettings settings{map->blockOptions, pathRulesOf(map, fileName.text), hostWindowValue(map),
                                   loadTilesetImage, map, releaseTilesetImage};
    const bool loaded = readMap(in, contentOf(map), settings);
    if (map->blockOptions & kWithTilesets) map->currentTileset = nullptr;
    map->currentLayer = nullptr;
    raiseCondition(map, loaded ? condition::kFileLoaded : condition::kLoadingFileFailed);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actSaveMap(MapObject* map, int32_t, int32_t) {
    HostText fileName;
    nextTextParam(map, fileName);
    const bool saved = saveMapFile(fileName.text, map->compressionLevel, contentOf(map), map->blockOptions,
                                   pathRulesOf(map, fileName.text));
    raiseCondition(map, saved ? condition::kFileSaved : condition::kSavingFileFailed);
    return 0;
}

}  // namespace kesp::routines
