#pragma once
// Setting the tile cursor. Nothing keeps its fields consistent with a layer: the
// operations that use the cursor clip it themselves.
#include <cstdint>

#include "model/layer.h"
#include "model/tile_cursor.h"

namespace kesp {

void setFillPattern(TileCursor& c, int32_t patternX, int32_t patternY);
void selectTilesetRange(TileCursor& c, int32_t left, int32_t top, int32_t right, int32_t bottom);
void selectTilesetTile(TileCursor& c, int32_t column, int32_t row);
void resizeCursor(TileCursor& c, int32_t width, int32_t height);  // at least 1 x 1
void moveCursor(TileCursor& c, int32_t x, int32_t y);
void maximizeCursor(TileCursor& c, const Layer& layer);
// Corners in any order; the second corner is exclusive.
void selectWithCursor(TileCursor& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace kesp
