#pragma once
// Adding, inserting and deleting layers, and the current layer. The current layer is held
// as a pointer into the list's storage; it behaves as a position in the list, and every
// operation that changes the array returns the pointer that stands for that position now.
#include <cstdint>

#include "model/layer_list.h"

namespace kesp {

// A layer with the record's initial values: no cells, tile size 16 x 16, visible, opaque.
Layer makeLayer();

// Appends a layer with the given tile size, resized to width x height. Returns the new
// layer, or null when the list cannot grow (the list and its pointers are then unchanged).
Layer* addLayer(LayerList& list, uint16_t tileWidth, uint16_t tileHeight, uint32_t width, uint32_t height);
// As addLayer, at `index`: negative means 0, at or beyond the count means append.
Layer* insertLayer(LayerList& list, int32_t index, uint16_t tileWidth, uint16_t tileHeight, uint32_t width,
                   uint32_t height);

// Deletes layer `index` (unsigned comparison with the count) and returns the new current
// layer: none when the current one was deleted, otherwise whatever layer now stands at the
// current position (none when that position is past the end).
Layer* deleteLayer(LayerList& list, uint32_t index, Layer* current);

// The layer at index (unsigned comparison), or null: the current-layer rule of selection.
[[gnu::always_inline]] inline Layer* layerAt(const LayerList& list, uint32_t index) { return arrayAt(list, index); }
// Position of the current layer, -1 for none.
int32_t currentLayerIndex(const LayerList& list, const Layer* current);

}  // namespace kesp
