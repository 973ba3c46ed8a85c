#pragma once
// Storage of a grid that is resized in place: grown before its content is rearranged (a
// failure then changes nothing the grid holds), trimmed after.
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

// Gives back what lies beyond newBytes; keeps the larger block if the allocator will not.
template <class T>
void trimGridStorage(T*& data, size_t oldBytes, size_t newBytes) {
    if (newBytes >= oldBytes) return;
    if (void* trimmed = std::realloc(data, newBytes)) data = static_cast<T*>(trimmed);
}

}  // namespace kesp
