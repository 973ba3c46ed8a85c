/*
 * Stores positions, sizes and selections in a tile cursor, narrowing tileset and pattern
 * coordinates to a byte and checking none of them against a tileset or layer.
 */
#include "model/cursor_ops.h"

#include <utility>

namespace kesp {
namespace {
// Keeps the value modulo 256 rather than clamping it: 300 becomes 44 and -1 becomes 255.
uint8_t lowByte(int32_t v) { return static_cast<uint8_t>(v); }
}  // namespace

void setFillPattern(TileCursor& c, int32_t patternX, int32_t patternY) {
    c.patternX = lowByte(patternX);
    c.patternY = lowByte(patternY);
}

void selectTilesetRange(TileCursor& c, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    c.selLeft = lowByte(left);
    c.selTop = lowByte(top);
    c.selRight = lowByte(right);
    c.selBottom = lowByte(bottom);
}

void selectTilesetTile(TileCursor& c, int32_t column, int32_t row) {
    selectTilesetRange(c, column, row, column, row);
}

void resizeCursor(TileCursor& c, int32_t width, int32_t height) {
    c.width = width < 1 ? 1 : width;
    c.height = height < 1 ? 1 : height;
}

void moveCursor(TileCursor& c, int32_t x, int32_t y) {
    c.x = x;
    c.y = y;
}

void maximizeCursor(TileCursor& c, const Layer& layer) {
    c.x = 0;
    c.y = 0;
    c.width = static_cast<int32_t>(layer.width);
    c.height = static_cast<int32_t>(layer.height);
}

// Corners (5, 1) and (2, 4) give x = 2, y = 1 and a size of 3 x 3. Equal corners give size 0, as
// the minimum of 1 in resizeCursor is not applied here.
void selectWithCursor(TileCursor& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    c.x = x1;
    c.y = y1;
    // Wrap-around arithmetic, as the host's 32-bit integers behave.
    c.width = static_cast<int32_t>(static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1));
    c.height = static_cast<int32_t>(static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1));
}

}  // namespace kesp
