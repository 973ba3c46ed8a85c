#pragma once
// Completing a grid whose fresh storage was written from the front (by a decompressor, say)
// up to some byte: every byte after it takes what a new cell holds there.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kesp {

constexpr size_t kLargestCompletedCellBytes = 8;

// Cells are cellBytes (at most kLargestCompletedCellBytes) bytes; fill(first cell, count)
// writes new cells. A cell that the written bytes end inside keeps its written bytes and
// takes the rest from a new cell.
template <class Fill>
void completeGrid(uint8_t* data, size_t cellCount, size_t cellBytes, size_t writtenBytes, Fill fill) {
    if (writtenBytes >= cellCount * cellBytes) return;
    size_t next = writtenBytes / cellBytes;
    if (const size_t cut = writtenBytes % cellBytes) {
        uint8_t newCell[kLargestCompletedCellBytes];
        fill(newCell, 1);
        std::memcpy(data + writtenBytes, newCell + cut, cellBytes - cut);
        ++next;
    }
    fill(data + next * cellBytes, cellCount - next);
}

}  // namespace kesp
