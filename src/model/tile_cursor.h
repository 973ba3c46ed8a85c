#pragma once
// The map's editing brush: a rectangle of layer cells plus a tileset selection and a fill
// pattern per axis. Held inside the map object record.
#include <cstddef>
#include <cstdint>

namespace kesp {

enum FillPattern : uint8_t { kPatternWrap = 0, kPatternRepeat = 1, kPatternBox = 2, kPatternRandom = 3 };

struct TileCursor {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    uint8_t selLeft;  // the four selection bytes are saved and restored as one unit
    uint8_t selTop;
    uint8_t selRight;
    uint8_t selBottom;
    uint8_t patternX;
    uint8_t patternY;
};
static_assert(offsetof(TileCursor, x) == 0);
static_assert(offsetof(TileCursor, y) == 4);
static_assert(offsetof(TileCursor, width) == 8);
static_assert(offsetof(TileCursor, height) == 12);
static_assert(offsetof(TileCursor, selLeft) == 16);
static_assert(offsetof(TileCursor, selBottom) == 19);
static_assert(offsetof(TileCursor, patternX) == 20);
static_assert(offsetof(TileCursor, patternY) == 21);
static_assert(sizeof(TileCursor) == 24);

}  // namespace kesp
