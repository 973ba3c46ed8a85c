#pragma once
// The drawing settings of a layer as game events set them, and its tiles as they read them.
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
int32_t tileByteValue(uint8_t byte);
// column x 1000 + row, or -1 for the empty tile (a tile with one empty byte is not empty).
int32_t tileDecimalCode(Tile tile);
// column + 256 x row: the tile read as a little-endian 16-bit value.
int32_t tileId(Tile tile);

}  // namespace kesp
