#pragma once
// Stamping the cursor's tileset selection into a layer: the cursor's size, selection and
// fill patterns decide which tile each cell of the rectangle at (px, py) receives.
#include <cstdint>

#include "model/layer.h"
#include "model/random_generator.h"
#include "model/tile_cursor.h"

namespace kesp {

// Places at (px, py); the cursor's own position is not used. Returns whether viewports must
// redraw: a 1 x 1 cursor always asks for it, a larger one when its rectangle reaches the layer.
bool placeTiles(Layer& layer, const TileCursor& cursor, int32_t px, int32_t py, RandomGenerator& random);

}  // namespace kesp
