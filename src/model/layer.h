#pragma once
// Layer: a grid of tiles plus the settings a viewport draws it with. Viewports read this
// record by position, so every field keeps its offset.
#include <cstddef>
#include <cstdint>

#include "model/property_map.h"
#include "model/record_array.h"
#include "model/sub_layer.h"
#include "model/tile.h"

namespace kesp {

constexpr uint8_t kNoLink = 0xFF;
constexpr uint8_t kSameAsTileset = 0xFF;

struct Layer {
    Tile* tiles;  // width x height, row-major; null exactly when width or height is 0
    uint32_t width;
    uint32_t height;
    int32_t offsetX;
    int32_t offsetY;
    float scrollX;
    float scrollY;
    uint8_t wrapX;
    uint8_t wrapY;
    uint8_t visible;
    uint8_t filler31;
    float opacity;
    uint8_t tilesetIndex;
    uint8_t collisionTilesetIndex;  // kSameAsTileset: the layer's own tileset
    uint16_t tileWidth;
    uint16_t tileHeight;
    uint8_t tilesetLink;     // sub-layer indices, kNoLink for none
    uint8_t animationLink;
    uint8_t frameOffsetLink;
    uint8_t filler45[3];
    PropertyMap properties;  // created empty, never filled
    RecordArray<SubLayer> subLayers;
};
static_assert(offsetof(Layer, tiles) == 0);
// Viewports read this record by position in the 32-bit library. In a native 64-bit build of
// the map core (tools, native tests) wider pointers move the fields after `tiles`; those
// checks hold for 32-bit pointers only.
#if UINTPTR_MAX == UINT32_MAX
static_assert(sizeof(RecordArray<SubLayer>) == 12);
static_assert(sizeof(Layer) == 68);
static_assert(offsetof(Layer, width) == 4);
static_assert(offsetof(Layer, height) == 8);
static_assert(offsetof(Layer, offsetX) == 12);
static_assert(offsetof(Layer, offsetY) == 16);
static_assert(offsetof(Layer, scrollX) == 20);
static_assert(offsetof(Layer, scrollY) == 24);
static_assert(offsetof(Layer, wrapX) == 28);
static_assert(offsetof(Layer, wrapY) == 29);
static_assert(offsetof(Layer, visible) == 30);
static_assert(offsetof(Layer, opacity) == 32);
static_assert(offsetof(Layer, tilesetIndex) == 36);
static_assert(offsetof(Layer, collisionTilesetIndex) == 37);
static_assert(offsetof(Layer, tileWidth) == 38);
static_assert(offsetof(Layer, tileHeight) == 40);
static_assert(offsetof(Layer, tilesetLink) == 42);
static_assert(offsetof(Layer, animationLink) == 43);
static_assert(offsetof(Layer, frameOffsetLink) == 44);
static_assert(offsetof(Layer, properties) == 48);
static_assert(offsetof(Layer, subLayers) == 56);
#endif

}  // namespace kesp
