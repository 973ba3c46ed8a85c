#pragma once
// Exchanging the tiles under the cursor with an image, one pixel per tile: red holds the
// tileset column, green the row (0x00BBGGRR colours).
#include <cstdint>

#include "images/host_graphics.h"
#include "model/layer.h"
#include "model/tile_cursor.h"

namespace kesp {

// The cells under the cursor, clipped to the layer: columns x0 to x0 + columns - 1, rows
// y0 to y0 + rows - 1. Empty when either count is 0 or less.
struct TransferArea {
    int32_t x0;
    int32_t y0;
    int32_t columns;
    int32_t rows;
    bool empty() const { return columns <= 0 || rows <= 0; }
};

TransferArea transferArea(const Layer& layer, const TileCursor& cursor);

uint32_t tileColour(Tile tile);
Tile tileOfColour(uint32_t colour);

// Writes each tile of the area to pixel (i, j) of the image, counted from its top-left.
void copyTilesToImage(const Layer& layer, const TileCursor& cursor, Surface* image);
// Reads pixel (i, j) into each tile of the area; a pixel outside the image gives (0, 0).
void pasteTilesFromImage(Layer& layer, const TileCursor& cursor, Surface* image);

}  // namespace kesp
