#pragma once
// The parts of a map that a map file carries, owned outside any map object, for driving
// the writer and reader directly (benchmarks, the fuzzer).
#include <cstdint>

#include "mapfile/map_content.h"

namespace kesp::test {

struct StandaloneMap {
    LayerList* layers = createLayerList();
    TilesetList* tilesets = createTilesetList();
    PropertyMap* properties = createPropertyMap();
    Tileset* currentTileset = nullptr;
    uint16_t tileWidth = 16;
    uint16_t tileHeight = 16;
    MapContent content{*layers, *tilesets, currentTileset, *properties, tileWidth, tileHeight};

    StandaloneMap() = default;
    StandaloneMap(const StandaloneMap&) = delete;
    StandaloneMap& operator=(const StandaloneMap&) = delete;
    ~StandaloneMap() {
        destroyLayerList(layers);
        destroyTilesetList(tilesets, nullptr);  // no surfaces without the graphics library
        destroyPropertyMap(properties);
    }
};

}  // namespace kesp::test
