#pragma once
// Writing runs of tiles at memory speed.
#include <cstddef>
#include <cstring>

#include "model/tile.h"

namespace kesp {

// Low bytes of the integers a game passes: -1 becomes 255, 300 becomes 44.
inline Tile tileFromInts(int32_t column, int32_t row) {
    return Tile{static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
}

inline void fillTileSpan(Tile* tiles, size_t count, Tile tile) {
    if (tile.column == tile.row) {
        std::memset(static_cast<void*>(tiles), tile.column, count * sizeof(Tile));
        return;
    }
    for (size_t i = 0; i < count; ++i) tiles[i] = tile;
}

}  // namespace kesp
