/*
 * Works in signed 64-bit numbers throughout and converts to unsigned only once the left and top
 * edges have been raised to 0.
 */
#include "model/cursor_clip.h"

#include <algorithm>

namespace kesp {

bool clipToLayer(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t layerWidth, uint32_t layerHeight,
                 CellRect& clipped) {
    const int64_t right = static_cast<int64_t>(x) + width;  // exclusive
    const int64_t bottom = static_cast<int64_t>(y) + height;
    if (x >= static_cast<int64_t>(layerWidth) || y >= static_cast<int64_t>(layerHeight) || right - 1 < 0 ||
        bottom - 1 < 0)
        return false;
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    clipped.x = static_cast<uint32_t>(left);
    clipped.y = static_cast<uint32_t>(top);
    // At x = -2 with width 5, right is 3 and left 0, giving 3 columns. A negative width would give
    // a negative difference, which becomes 0.
    clipped.columns = static_cast<uint32_t>(std::max<int64_t>(std::min<int64_t>(layerWidth, right) - left, 0));
    clipped.rows = static_cast<uint32_t>(std::max<int64_t>(std::min<int64_t>(layerHeight, bottom) - top, 0));
    return true;
}

}  // namespace kesp
