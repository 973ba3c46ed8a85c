#include "model/layer_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/grid_size.h"
#include "model/sub_layer_ops.h"
#include "model/tile_span.h"

namespace kesp {
namespace {

constexpr uint32_t kTileShift = 1;
static_assert(sizeof(Tile) == 1u << kTileShift);

size_t tileCount(const Layer& layer) { return static_cast<size_t>(layer.width) * layer.height; }

void emptyLayer(Layer& layer) {
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) freeSubLayerCells(*s);
    std::free(layer.tiles);
    layer.tiles = nullptr;
    layer.width = 0;
    layer.height = 0;
}

// New grid: the kept top-left block row by row, every other cell empty.
void adoptTiles(Layer& layer, Tile* grid, uint32_t width, uint32_t height) {
    const uint32_t keptColumns = layer.tiles ? std::min(layer.width, width) : 0;
    const uint32_t keptRows = layer.tiles ? std::min(layer.height, height) : 0;
    for (uint32_t y = 0; y < keptRows; ++y) {
        Tile* row = grid + static_cast<size_t>(y) * width;
        std::memcpy(row, layer.tiles + static_cast<size_t>(y) * layer.width, keptColumns * sizeof(Tile));
        fillTileSpan(row + keptColumns, width - keptColumns, kEmptyTile);
    }
    fillTileSpan(grid + static_cast<size_t>(keptRows) * width, static_cast<size_t>(height - keptRows) * width,
                 kEmptyTile);
    std::free(layer.tiles);
    layer.tiles = grid;
    layer.width = width;
    layer.height = height;
}

void freeAll(uint8_t** storage, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) std::free(storage[i]);
    std::free(storage);
}

}  // namespace

bool layerContains(const Layer& layer, int32_t x, int32_t y) {
    return layerHasCells(layer) && static_cast<uint32_t>(x) < layer.width && static_cast<uint32_t>(y) < layer.height;
}

Tile* layerTileAt(const Layer& layer, int32_t x, int32_t y) {
    if (!layerContains(layer, x, y)) return nullptr;
    return layer.tiles + static_cast<size_t>(static_cast<uint32_t>(y)) * layer.width + static_cast<uint32_t>(x);
}

bool layerHasCells(const Layer& layer) { return layer.width != 0 && layer.height != 0 && layer.tiles; }

bool resizeLayer(Layer& layer, uint32_t width, uint32_t height) {
    if (width == layer.width && height == layer.height) return true;
    if (width == 0 || height == 0) {
        emptyLayer(layer);
        return true;
    }
    // Everything is allocated before anything changes, so a failure leaves the layer and
    // its sub-layers exactly as they were.
    size_t bytes;
    if (!gridByteSize(width, height, kTileShift, bytes)) return false;
    auto* grid = static_cast<Tile*>(std::malloc(bytes));
    if (!grid) return false;
    const uint32_t subCount = arrayCount(layer.subLayers);
    auto** subStorage = static_cast<uint8_t**>(std::calloc(subCount ? subCount : 1, sizeof(uint8_t*)));
    bool allocated = subStorage != nullptr;
    for (uint32_t i = 0; allocated && i < subCount; ++i) {
        subStorage[i] = allocateSubLayerCells(layer.subLayers.first[i], width, height);
        allocated = subStorage[i] != nullptr;
    }
    if (!allocated) {
        if (subStorage) freeAll(subStorage, subCount);
        std::free(grid);
        return false;
    }
    for (uint32_t i = 0; i < subCount; ++i) adoptSubLayerCells(layer.subLayers.first[i], subStorage[i], width, height);
    std::free(subStorage);
    adoptTiles(layer, grid, width, height);
    return true;
}

void fillLayer(Layer& layer, Tile tile) {
    if (layerHasCells(layer)) fillTileSpan(layer.tiles, tileCount(layer), tile);
}

bool fillLayerArea(Layer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Tile tile) {
    // 64-bit arithmetic: the corners may be anywhere in the 32-bit range.
    const int64_t width = layer.width, height = layer.height;
    if (x1 >= width || y1 >= height || x2 < 0 || y2 < 0) return false;
    const int64_t left = std::max<int64_t>(x1, 0), top = std::max<int64_t>(y1, 0);
    const int64_t right = std::min<int64_t>(width - 1, x2), bottom = std::min<int64_t>(height - 1, y2);
    if (right < left || bottom < top || !layer.tiles) return false;
    for (int64_t y = top; y <= bottom; ++y)
        fillTileSpan(layer.tiles + static_cast<size_t>(y) * layer.width + left, static_cast<size_t>(right - left + 1), tile);
    return true;
}

}  // namespace kesp
