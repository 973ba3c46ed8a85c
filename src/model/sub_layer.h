#pragma once
// SubLayer: per-cell user values beside a layer's tiles, always the size of its layer.
// Viewports read this record by position.
#include <cstddef>
#include <cstdint>

namespace kesp {

struct SubLayer {
    uint32_t slotShift;     // each cell occupies 2^slotShift bytes (1, 2, 4 or 8)
    uint8_t cellSize;       // requested cell size, low 8 bits
    uint8_t filler5[3];
    uint32_t defaultValue;  // value of new and cleared cells
    uint8_t* cells;         // width x height slots, row-major; null without cells
    uint32_t width;
    uint32_t height;
};
static_assert(offsetof(SubLayer, slotShift) == 0);
static_assert(offsetof(SubLayer, cellSize) == 4);
static_assert(offsetof(SubLayer, defaultValue) == 8);
// Viewports read this record by position in the 32-bit library. In a native 64-bit build of
// the map core (tools, native tests) wider pointers move the fields after `defaultValue`; those
// checks hold for 32-bit pointers only.
#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(SubLayer) == 24);
static_assert(offsetof(SubLayer, cells) == 12);
static_assert(offsetof(SubLayer, width) == 16);
static_assert(offsetof(SubLayer, height) == 20);
#endif

}  // namespace kesp
