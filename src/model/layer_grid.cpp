/*
 * Resizes, completes and fills a layer's row-major tile grid. A resize first secures storage for
 * the tiles and each sub-layer, then rearranges the content, and stores the new width and height
 * last, because the old ones locate the existing rows. A bare layer can instead be sized without
 * writing its tiles; its caller fills them from the front and finishes with completeLayerTiles.
 */
#include "model/layer_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/grid_completion.h"
#include "model/grid_relayout.h"
#include "model/grid_size.h"
#include "model/grid_storage.h"
#include "model/sub_layer_ops.h"
#include "model/tile_span.h"

namespace kesp {
namespace {

constexpr uint32_t kTileShift = 1;
// Byte sizes are computed with the shift but cells are addressed by sizeof(Tile), so the two must
// agree.
static_assert(sizeof(Tile) == 1u << kTileShift);

size_t tileCount(const Layer& layer) { return static_cast<size_t>(layer.width) * layer.height; }

// The sub-layer records stay in the list and lose only their cells. Tiles and both dimensions are
// reset together, since tiles is null exactly when a dimension is 0.
void emptyLayer(Layer& layer) {
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) freeSubLayerCells(*s);
    std::free(layer.tiles);
    layer.tiles = nullptr;
    layer.width = 0;
    layer.height = 0;
}

}  // namespace

size_t tileGridBytes(const Layer& layer) { return layer.tiles ? tileCount(layer) << kTileShift : 0; }

bool resizeLayer(Layer& layer, uint32_t width, uint32_t height) {
    if (width == layer.width && height == layer.height) return true;
    if (width == 0 || height == 0) {
        emptyLayer(layer);
        return true;
    }
    // Every grid gets the memory it needs before any content moves, so a failure leaves
    // the layer and its sub-layers holding exactly what they held.
    size_t bytes;
    const size_t oldBytes = tileGridBytes(layer);
    if (!gridByteSize(width, height, kTileShift, bytes) || !growGridStorage(layer.tiles, oldBytes, bytes))
        return false;
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s)
        if (!reserveSubLayerCells(*s, width, height)) {
            // Grids that had no cells give back what they got: a layer without cells has none.
            if (oldBytes == 0) emptyLayer(layer);
            // The tile block may already have grown here, but width and height still describe the
            // old content.
            return false;
        }
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) relayoutSubLayer(*s, width, height);
    const bool hadCells = oldBytes != 0;
    // Going from 3 x 2 to 5 x 3 moves row 1 from tile 3 to tile 5, then fills two tiles at the end
    // of each kept row and the five from tile 10 on. Without old cells the old size is passed as 0
    // x 0, so the whole grid is filled and no uninitialised tile is kept.
    relayoutGrid(reinterpret_cast<uint8_t*>(layer.tiles), hadCells ? layer.width : 0, hadCells ? layer.height : 0,
                 width, height, sizeof(Tile),
                 [](uint8_t* cells, size_t count) { fillTileSpan(reinterpret_cast<Tile*>(cells), count, kEmptyTile); });
    // Must follow the rearranging: before it, rows to be kept may still lie beyond the new size.
    trimGridStorage(layer.tiles, oldBytes, bytes);
    layer.width = width;
    layer.height = height;
    return true;
}

bool layerIsBare(const Layer& layer) { return !layer.tiles && layer.subLayers.first == layer.subLayers.last; }

// Needs layerIsBare to hold: the old tiles pointer is overwritten without being freed, and
// sub-layers get no cells here.
bool sizeBareLayerUnwritten(Layer& layer, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return true;
    size_t bytes;
    if (!gridByteSize(width, height, kTileShift, bytes)) return false;
    Tile* tiles = static_cast<Tile*>(std::malloc(bytes));
    if (!tiles) return false;
    layer.tiles = tiles;
    layer.width = width;
    layer.height = height;
    return true;
}

// With 5 bytes written, tiles 0 and 1 stay, tile 2 keeps its first byte and takes its second from
// the empty tile, and filling starts at tile 3.
void completeLayerTiles(Layer& layer, size_t writtenBytes) {
    if (!layerHasCells(layer)) return;
    completeGrid(reinterpret_cast<uint8_t*>(layer.tiles), tileCount(layer), sizeof(Tile), writtenBytes,
                 [](uint8_t* cells, size_t count) { fillTileSpan(reinterpret_cast<Tile*>(cells), count, kEmptyTile); });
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
    // Corners are not swapped, so x1 = 5 with x2 = 2 fills nothing. In a layer 10 wide, x1 = -3
    // with x2 = 4 gives columns 0 to 4.
    if (right < left || bottom < top || !layer.tiles) return false;
    for (int64_t y = top; y <= bottom; ++y)
        fillTileSpan(layer.tiles + static_cast<size_t>(y) * layer.width + left, static_cast<size_t>(right - left + 1), tile);
    return true;
}

}  // namespace kesp
