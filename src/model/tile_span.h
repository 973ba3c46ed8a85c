#pragma once
// Writing runs of tiles at memory speed.
#include <cstddef>
#include <cstring>

#include "model/tile.h"

namespace kesp {

inline void fillTileSpan(Tile* tiles, size_t count, Tile tile) {
    if (tile.column == tile.row) {
        std::memset(static_cast<void*>(tiles), tile.column, count * sizeof(Tile));
        return;
    }
    for (size_t i = 0; i < count; ++i) tiles[i] = tile;
}

}  // namespace kesp
