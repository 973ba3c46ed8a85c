#pragma once
// Setting the tile cursor. Nothing keeps its fields consistent with a layer: the
// operations that use the cursor clip it themselves. Each is a few stores that game events
// make through an action, so they are defined here, to compile into the action itself.
#include <cstdint>
#include <utility>

#include "model/layer.h"
#include "model/tile_cursor.h"

namespace kesp {

inline void setFillPattern(TileCursor& c, int32_t patternX, int32_t patternY) {
    c.patternX = static_cast<uint8_t>(patternX);
    c.patternY = static_cast<uint8_t>(patternY);
}

inline void selectTilesetRange(TileCursor& c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    c.selLeft = static_cast<uint8_t>(left);
    c.selTop = static_cast<uint8_t>(top);
    c.selRight = static_cast<uint8_t>(right);
    c.selBottom = static_cast<uint8_t>(bottom);
}

inline void selectTilesetTile(TileCursor& c, int32_t column, int32_t row) {
    selectTilesetRange(c, column, row, column, row);
}

// At least 1 x 1.
inline void resizeCursor(TileCursor& c, int32_t width, int32_t height) {
    c.width = width < 1 ? 1 : width;
    c.height = height < 1 ? 1 : height;
}

inline void moveCursor(TileCursor& c, int32_t x, int32_t y) {
    c.x = x;
    c.y = y;
}

inline void maximizeCursor(TileCursor& c, const Layer& layer) {
    c.x = 0;
    c.y = 0;
    c.width = static_cast<int32_t>(layer.width);
    c.height = static_cast<int32_t>(layer.height);
}

// Corners in any order; the second corner is exclusive.
inline void selectWithCursor(TileCursor& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    c.x = x1;
    c.y = y1;
    // Wrap-around arithmetic, as the host's 32-bit integers behave.
    c.width = static_cast<int32_t>(static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1));
    c.height = static_cast<int32_t>(static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1));
}

}  // namespace kesp
