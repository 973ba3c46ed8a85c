#pragma once
// The tile grid of a layer: bounds, resizing (with the layer's sub-layers), single cells and
// whole-grid and area fills. Reading one cell is what conditions and expressions do
// thousands of times a frame, so its bounds check is defined here, to compile into them.
#include <cstddef>
#include <cstdint>

#include "model/layer.h"

namespace kesp {

inline bool layerHasCells(const Layer& layer) { return layer.width != 0 && layer.height != 0 && layer.tiles; }

// True when the layer has cells and (x, y), read as unsigned numbers, lies inside (which
// takes a width and a height above 0).
inline bool layerContains(const Layer& layer, int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < layer.width && static_cast<uint32_t>(y) < layer.height && layer.tiles;
}

// The tile at (x, y), or null when the layer does not contain it.
inline Tile* layerTileAt(const Layer& layer, int32_t x, int32_t y) {
    if (!layerContains(layer, x, y)) return nullptr;
    return layer.tiles + static_cast<size_t>(static_cast<uint32_t>(y)) * layer.width + static_cast<uint32_t>(x);
}
// Byte size of the layer's tiles; 0 without a grid. It cannot overflow: a grid is only
// allocated after gridByteSize has found its size to fit in size_t.
size_t tileGridBytes(const Layer& layer);

// Resizes the grid and every sub-layer to width x height, keeping the top-left content;
// new cells are empty. A zero width or height empties the layer. When any of the new
// storage cannot be had (or its byte size does not fit in memory), nothing changes and
// the result is false.
bool resizeLayer(Layer& layer, uint32_t width, uint32_t height);

// True when the layer has neither tiles nor sub-layers (as a new layer).
bool layerIsBare(const Layer& layer);
// Sizes a bare layer to width x height like resizeLayer, but leaves the tiles unwritten:
// the caller writes them from the front and then calls completeLayerTiles. A zero width
// or height leaves the layer bare.
bool sizeBareLayerUnwritten(Layer& layer, uint32_t width, uint32_t height);
// Makes every tile byte from writtenBytes on hold what a new cell holds (empty).
void completeLayerTiles(Layer& layer, size_t writtenBytes);

void fillLayer(Layer& layer, Tile tile);  // every cell; nothing without cells
// Fills the inclusive rectangle (x1, y1) => (x2, y2) clipped to the layer; returns whether
// the clipped rectangle held any cell.
bool fillLayerArea(Layer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Tile tile);

}  // namespace kesp
