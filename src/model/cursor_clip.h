#pragma once
// Clipping a cursor-sized rectangle to a layer, as placement and sub-layer fills do.
#include <cstdint>

namespace kesp {

struct CellRect {
    uint32_t x;  // first column and row inside the layer
    uint32_t y;
    uint32_t columns;  // may be 0: the rectangle reaches the layer but covers no cell
    uint32_t rows;
};

// False when the rectangle at (x, y) of width x height lies wholly left of, above, right of
// or below a layerWidth x layerHeight layer; otherwise the part inside the layer. Computed
// in 64 bits, so no position or size wraps around.
bool clipToLayer(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t layerWidth, uint32_t layerHeight,
                 CellRect& clipped);

}  // namespace kesp
