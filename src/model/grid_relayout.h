#pragma once
// Rearranging a row-major grid inside its own storage when its width or height changes,
// so that resizing moves rows instead of copying the whole grid to new memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kesp {

// Turns an oldWidth x oldHeight grid of cellBytes-byte cells into newWidth x newHeight in
// the same storage (large enough for both), keeping the top-left block; every cell outside
// it is written by fill(first cell, cell count). Rows move towards the end of the storage
// when the grid widens, so they are moved last row first, and towards its start otherwise.
template <class Fill>
void relayoutGrid(uint8_t* data, uint32_t oldWidth, uint32_t oldHeight, uint32_t newWidth, uint32_t newHeight,
                  size_t cellBytes, Fill fill) {
    const size_t keptColumns = std::min(oldWidth, newWidth);
    const uint32_t keptRows = std::min(oldHeight, newHeight);
    auto cell = [&](size_t index) { return data + index * cellBytes; };
    if (newWidth > oldWidth) {
        for (uint32_t y = keptRows; y-- > 0;) {
            std::memmove(cell(size_t{y} * newWidth), cell(size_t{y} * oldWidth), keptColumns * cellBytes);
            fill(cell(size_t{y} * newWidth + keptColumns), newWidth - keptColumns);
        }
    } else if (newWidth < oldWidth) {
        for (uint32_t y = 1; y < keptRows; ++y)
            std::memmove(cell(size_t{y} * newWidth), cell(size_t{y} * oldWidth), keptColumns * cellBytes);
    }
    fill(cell(size_t{keptRows} * newWidth), size_t{newHeight - keptRows} * newWidth);
}

}  // namespace kesp
