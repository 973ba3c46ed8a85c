#pragma once
// The parts of a map that a map file carries, as the writer and reader see them.
#include <cstdint>

#include "model/layer_list.h"
#include "model/property_map.h"
#include "model/tileset_list.h"

namespace kesp {

struct MapContent {
    LayerList& layers;
    TilesetList& tilesets;
    Tileset*& currentTileset;
    PropertyMap& properties;
    uint16_t& defaultTileWidth;
    uint16_t& defaultTileHeight;
};

}  // namespace kesp
