#pragma once
// The cell of a layer's grid, two bytes that viewports read in place, and how the integers
// a game passes become one.
#include <cstddef>
#include <cstdint>

namespace kesp {

// One cell of a layer: the tileset column and row it shows. 0xFF in a byte means no tile
// for that byte; the empty tile is 0xFF 0xFF (65535 read as a little-endian 16-bit value).
struct Tile {
    uint8_t column;
    uint8_t row;
};
static_assert(sizeof(Tile) == 2);
static_assert(offsetof(Tile, column) == 0);
static_assert(offsetof(Tile, row) == 1);

constexpr uint8_t kNoTileByte = 0xFF;
constexpr Tile kEmptyTile{kNoTileByte, kNoTileByte};

// Low bytes of the integers a game passes: -1 becomes 255, 300 becomes 44.
inline Tile tileFromInts(int32_t column, int32_t row) {
    return Tile{static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
}

}  // namespace kesp
