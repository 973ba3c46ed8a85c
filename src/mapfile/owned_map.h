#pragma once
// The parts of a map that a map file carries, owned outside any map object: for programs over
// the map core that have no host (kesp-map, the native tests, benchmarks, fuzzers). Its
// tilesets never hold surfaces: there is no graphics library to make them.
#include <cstdint>

#include "mapfile/map_content.h"

namespace kesp {

struct OwnedMap {
    OwnedMap() = default;
    ~OwnedMap() {
        destroyLayerList(layers);
        destroyTilesetList(tilesets, nullptr);
        destroyPropertyMap(properties);
    }
    OwnedMap(const OwnedMap&) = delete;
    OwnedMap& operator=(const OwnedMap&) = delete;

    MapContent content() { return MapContent{*layers, *tilesets, currentTileset, *properties, defaultTileWidth, defaultTileHeight}; }

    LayerList* layers = createLayerList();
    TilesetList* tilesets = createTilesetList();
    PropertyMap* properties = createPropertyMap();
    Tileset* currentTileset = nullptr;
    uint16_t defaultTileWidth = 16;
    uint16_t defaultTileHeight = 16;
};

}  // namespace kesp
