#pragma once
// Byte size of a width x height grid of 2^shift-byte cells, checked before anything is
// allocated: a size that does not fit in the address space is refused, never truncated.
#include <cstddef>
#include <cstdint>

namespace kesp {

inline bool gridByteSize(uint32_t width, uint32_t height, uint32_t cellShift, size_t& bytes) {
    const uint64_t cells = static_cast<uint64_t>(width) * height;  // exact: at most 2^64 - 2^33 + 1
    if (cellShift > 3 || cells > (SIZE_MAX >> cellShift)) return false;
    bytes = static_cast<size_t>(cells << cellShift);
    return true;
}

}  // namespace kesp
