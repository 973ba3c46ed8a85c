#pragma once
#include <cstdint>

namespace kesp {

// One cell of a layer: the tileset column and row it shows. 0xFF in a byte means no tile
// for that byte; the empty tile is 0xFF 0xFF (65535 read as a little-endian 16-bit value).
struct Tile {
    uint8_t column;
    uint8_t row;
};
static_assert(sizeof(Tile) == 2);

constexpr uint8_t kNoTileByte = 0xFF;
constexpr Tile kEmptyTile{kNoTileByte, kNoTileByte};

}  // namespace kesp
