/*
 * Moves tiles between a layer and an image by packing column and row into a colour. Both
 * directions first get the clipped area from transferArea, then walk it column by column. Pixel
 * (0, 0) matches the area's first cell, not the cursor's own corner when that lies left of or
 * above the layer.
 */
#include "images/tile_transfer.h"

#include <algorithm>

namespace kesp {
namespace {

// Sums in 64 bits, so cursor sizes near the integer limits cannot overflow.
int32_t clampedEnd(int32_t start, int32_t size, uint32_t limit) {
    const int64_t end = static_cast<int64_t>(start) + size;
    return static_cast<int32_t>(std::clamp<int64_t>(end, 0, limit));
}

Tile& tileAt(const Layer& layer, int32_t x, int32_t y) {
    // Tiles are stored row by row; in a layer 10 wide, cell (3, 2) is element 23. The caller must
    // keep x and y inside the layer.
    return layer.tiles[static_cast<size_t>(y) * layer.width + static_cast<size_t>(x)];
}

// Pixels are only asked for inside the image, whatever the library does outside it.
bool insideImage(Surface* image, int32_t i, int32_t j) {
    // Only the upper bounds are tested, because both callers count i and j up from 0.
    return i < kespSurfaceWidth(image) && j < kespSurfaceHeight(image);
}

}  // namespace

TransferArea transferArea(const Layer& layer, const TileCursor& cursor) {
    const int64_t lastColumn = static_cast<int64_t>(layer.width) - 1;
    const int64_t lastRow = static_cast<int64_t>(layer.height) - 1;
    const auto x0 = static_cast<int32_t>(std::clamp<int64_t>(cursor.x, 0, lastColumn));
    const auto y0 = static_cast<int32_t>(std::clamp<int64_t>(cursor.y, 0, lastRow));
    // The end is computed from the unclamped start, so the part hanging over the left edge is cut
    // off: x = -2 with width 5 ends at 3 and leaves columns 0 to 2.
    const int32_t x1 = clampedEnd(cursor.x, cursor.width, layer.width);
    const int32_t y1 = clampedEnd(cursor.y, cursor.height, layer.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Column 3, row 2 gives 0x000203.
uint32_t tileColour(Tile tile) { return tile.column | static_cast<uint32_t>(tile.row) << 8; }

Tile tileOfColour(uint32_t colour) {
    // The casts keep one byte each, so anything above the low 16 bits is dropped.
    return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8)};
}

void copyTilesToImage(const Layer& layer, const TileCursor& cursor, Surface* image) {
    const TransferArea area = transferArea(layer, cursor);
    if (area.empty()) return;
    for (int32_t i = 0; i < area.columns; ++i)
        for (int32_t j = 0; j < area.rows; ++j)
            if (insideImage(image, i, j))
                kespSurfaceSetPixel(image, i, j,
                                    tileColour(tileAt(layer, area.x0 + i, area.y0 + j)));
}

void pasteTilesFromImage(Layer& layer, const TileCursor& cursor, Surface* image) {
    const TransferArea area = transferArea(layer, cursor);
    if (area.empty()) return;
    for (int32_t i = 0; i < area.columns; ++i)
        for (int32_t j = 0; j < area.rows; ++j) {
            // Set anew for each tile, so an unread pixel cannot inherit the colour of the one
            // before.
            uint32_t colour = 0;
            if (insideImage(image, i, j)) kespSurfaceGetPixel(image, i, j, &colour);
            tileAt(layer, area.x0 + i, area.y0 + j) = tileOfColour(colour);
        }
}

}  // namespace kesp

