#pragma once
// The drawing settings of a layer as game events set them, and its tiles as they read them
// (defined here: each read is a comparison or two inside a condition or an expression).
#include <cstdint>

#include "model/layer.h"

namespace kesp {

void setLayerTileSize(Layer& layer, int32_t width, int32_t height);  // low 16 bits, unsigned
void setLayerWrapping(Layer& layer, int32_t wrapX, int32_t wrapY);   // non-zero: wraps
// Offsets are taken as signed 16-bit numbers (the low 16 bits), sign-extended.
void setLayerOffset(Layer& layer, int32_t x, int32_t y);
void setLayerVisible(Layer& layer, int32_t visible);
void setLayerOpacity(Layer& layer, float opacity);  // clamped to 0.0 .. 1.0

// A tile byte as a number: 0 to 254, or -1 for the empty byte 0xFF.
inline int32_t tileByteValue(uint8_t byte) { return byte == kNoTileByte ? -1 : byte; }

// column x 1000 + row, or -1 for the empty tile (a tile with one empty byte is not empty).
inline int32_t tileDecimalCode(Tile tile) {
    if (tile.column == kNoTileByte && tile.row == kNoTileByte) return -1;
    return tile.column * 1000 + tile.row;
}

// column + 256 x row: the tile read as a little-endian 16-bit value.
inline int32_t tileId(Tile tile) { return tile.column + 256 * tile.row; }

}  // namespace kesp
