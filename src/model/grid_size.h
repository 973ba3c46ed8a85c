#pragma once
// Byte size of a width x height grid of 2^shift-byte cells, checked before anything is
// allocated: a size that does not fit in the address space is refused, never truncated.
// Grids stay below 4 GiB on 64-bit builds too, so that their byte sizes fit the 32-bit
// sizes of the map file and its streams.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kesp {

inline bool gridByteSize(uint32_t width, uint32_t height, uint32_t cellShift, size_t& bytes) {
    const uint64_t cells = static_cast<uint64_t>(width) * height;  // exact: at most 2^64 - 2^33 + 1
    constexpr auto kLargest = static_cast<size_t>(std::min<uint64_t>(SIZE_MAX, UINT32_MAX));
    if (cellShift > 3 || cells > (kLargest >> cellShift)) return false;
    bytes = static_cast<size_t>(cells << cellShift);
    return true;
}

}  // namespace kesp
