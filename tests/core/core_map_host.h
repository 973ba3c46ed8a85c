#pragma once
// The map object's parts that map files read and write, owned without a host, and the save
// and load steps of the map object's two file actions over them: the native build of the
// map core has no host to run those actions.
#include <cstdint>

#include "mapfile/owned_map.h"

namespace kesp::test {

// The map object's fields by their names, over a map that the core owns.
struct CoreMapRecord {
    OwnedMap owned;
    LayerList*& layers = owned.layers;
    TilesetList*& tilesets = owned.tilesets;
    PropertyMap*& mapProperties = owned.properties;
    Tileset*& currentTileset = owned.currentTileset;
    uint16_t& defaultTileWidth = owned.defaultTileWidth;
    uint16_t& defaultTileHeight = owned.defaultTileHeight;
    Layer* currentLayer = nullptr;
    uint8_t redraw = 0;
    int8_t compressionLevel = 6;
    uint32_t blockOptions = 3;
    uint32_t tilesetOrigin = 2;
    char userPath[256] = {};
    char appPath[256] = {};
};

class CoreMapHost {
public:
    CoreMapHost() = default;
    CoreMapHost(const CoreMapHost&) = delete;
    CoreMapHost& operator=(const CoreMapHost&) = delete;

    void create() {}
    CoreMapRecord& record() { return record_; }
    // Each returns the trigger the action would raise: file saved or saving failed, file
    // loaded or loading failed.
    int32_t save(const char* fileName);
    int32_t load(const char* fileName);

private:
    CoreMapRecord record_;
};

}  // namespace kesp::test
