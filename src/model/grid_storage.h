#pragma once
// Storage of a grid that is resized in place: grown before its content is rearranged (a
// failure then changes nothing the grid holds), trimmed after when it has shrunk far enough.
#include <bit>
#include <cstddef>
#include <cstdlib>

namespace kesp {

// Makes `data` hold at least newBytes, keeping its content; false (data untouched) when
// memory cannot be had.
template <class T>
bool growGridStorage(T*& data, size_t oldBytes, size_t newBytes) {
    if (newBytes <= oldBytes && data) return true;
    void* grown = std::realloc(data, newBytes);
    if (!grown) return false;
    data = static_cast<T*>(grown);
    return true;
}

// Gives back what lies beyond newBytes once the grid no longer needs the smallest power of
// two of bytes that held it; keeps the block while it does, as a shrink by a few rows or
// columns would otherwise pay the system for every page it returns. A grid's block is never
// more than that power of two of its bytes, so never twice them, however many shrinks come
// one after another (unless the allocator will not shrink a block, which keeps the larger).
// Both sizes are at least 1: a grid that shrinks to nothing is freed instead.
template <class T>
void trimGridStorage(T*& data, size_t oldBytes, size_t newBytes) {
    // The same smallest power of two holds both (counted by the bits of size - 1, so that
    // a grid of more than 2 GiB needs no power of two beyond a 32-bit size).
    if (newBytes >= oldBytes || std::bit_width(newBytes - 1) == std::bit_width(oldBytes - 1)) return;
    if (void* trimmed = std::realloc(data, newBytes)) data = static_cast<T*>(trimmed);
}

}  // namespace kesp
