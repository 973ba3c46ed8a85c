/*
 * Builds and resizes layers and their sub-layers with plain malloc grids, every cell of which is
 * filled. A layer starts without grids, and its tiles and all its sub-layers are kept at one
 * common size. Resizing allocates every new grid before it touches the layer, so a failure leaves
 * the layer as it was. An empty size is stored as 0 x 0 with null grids.
 */
#include "mapfile/loaded_layer_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kesp {

namespace {

uint8_t* allocateGrid(uint32_t width, uint32_t height, uint32_t cellShift) {
    const uint64_t bytes = (static_cast<uint64_t>(width) * height) << cellShift;
    // The cell count is checked against the shifted limit, so a byte count that wrapped is never
    // used. Null also stands for an empty size, so callers must tell that case from a failure
    // themselves.
    if (width == 0 || height == 0 || static_cast<uint64_t>(width) * height > (SIZE_MAX >> cellShift)) return nullptr;
    return static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
}

// Fills fresh cells with the default value: its first cellSize bytes (at most the slot and
// the value's 4 bytes) at the start of each slot.
void fillDefault(const SubLayer& sub, uint8_t* cells, size_t slots) {
    const size_t slot = size_t{1} << sub.slotShift;
    std::memset(cells, 0, slots * slot);
    // A slot of 4 with a cellSize of 3 gets the first three bytes of the default and a zero; a
    // slot of 8 gets at most four bytes of it, then zeros.
    const size_t used = std::min<size_t>({sub.cellSize, slot, sizeof sub.defaultValue});
    if (slot == 1) {
        std::memset(cells, static_cast<uint8_t>(sub.defaultValue), slots);
        return;
    }
    for (size_t i = 0; i < slots; ++i) std::memcpy(cells + i * slot, &sub.defaultValue, used);
}

// Moves the kept top-left block of an old grid into a new one of the same cell size.
void keepTopLeft(const uint8_t* old, uint32_t oldWidth, uint32_t oldHeight, uint8_t* grid, uint32_t width,
                 uint32_t height, size_t cell) {
    if (!old) return;
    const size_t columns = std::min(oldWidth, width);
    const uint32_t rows = std::min(oldHeight, height);
    // Rows are copied one by one because their starts move with the width: going from 4 x 3 to 6 x
    // 2 keeps four columns of two rows, and row 1 moves from cell 4 to cell 6.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(grid + static_cast<size_t>(y) * width * cell, old + static_cast<size_t>(y) * oldWidth * cell,
                    columns * cell);
}

}  // namespace

Layer newLoadedLayer() {
    // Fields not set below stay zero, so the layer has no tiles and no size until
    // resizeLoadedLayer gives it some.
    Layer layer{};
    layer.scrollX = layer.scrollY = 1.0f;
    layer.visible = 1;
    layer.opacity = 1.0f;
    layer.collisionTilesetIndex = kSameAsTileset;
    layer.tileWidth = layer.tileHeight = 16;
    layer.tilesetLink = layer.animationLink = layer.frameOffsetLink = kNoLink;
    return layer;
}

uint32_t subLayerSlotShift(int32_t requestedCellSize) {
    // Sizes 1, 2, 4 and 8 give shifts 0, 1, 2 and 3. A size of 3 gives shift 1, a slot smaller
    // than the cell, which is why fillDefault also limits itself to the slot. Negative sizes
    // become large unsigned values and end at 3.
    const uint32_t shift = static_cast<uint32_t>(requestedCellSize) >> 1;
    return shift > 3 ? 3 : shift;
}

bool resizeLoadedLayer(Layer& layer, uint32_t width, uint32_t height) {
    if (width == layer.width && height == layer.height) return true;
    const uint32_t subCount = arrayCount(layer.subLayers);
    const bool empty = width == 0 || height == 0;
    uint8_t* tiles = nullptr;
    // The pointers start as null, so the failure path can free all of them however far allocation
    // got. The extra element keeps the array from having zero length.
    std::unique_ptr<uint8_t*[]> cells(new (std::nothrow) uint8_t*[subCount + 1]());
    if (!cells) return false;
    bool allocated = empty || (tiles = allocateGrid(width, height, 1)) != nullptr;
    for (uint32_t i = 0; allocated && !empty && i < subCount; ++i)
        allocated = (cells[i] = allocateGrid(width, height, layer.subLayers.first[i].slotShift)) != nullptr;
    if (!allocated) {
        std::free(tiles);
        for (uint32_t i = 0; i < subCount; ++i) std::free(cells[i]);
        return false;
    }
    if (!empty) {
        // Tiles outside the kept block have all their bits set.
        std::memset(tiles, 0xFF, static_cast<size_t>(width) * height * sizeof(Tile));
        keepTopLeft(reinterpret_cast<uint8_t*>(layer.tiles), layer.width, layer.height, tiles, width, height,
                    sizeof(Tile));
    }
    // A size such as 0 x 5 becomes 0 x 0, in step with the null grids stored below.
    if (empty) width = height = 0;
    for (uint32_t i = 0; i < subCount; ++i) {
        SubLayer& sub = layer.subLayers.first[i];
        if (!empty) {
            fillDefault(sub, cells[i], static_cast<size_t>(width) * height);
            keepTopLeft(sub.cells, sub.width, sub.height, cells[i], width, height, size_t{1} << sub.slotShift);
        }
        // The old cells can go only now that the kept block is copied; the sub-layer then owns the
        // new grid, and the temporary array frees just its pointers.
        std::free(sub.cells);
        sub.cells = cells[i];
        sub.width = width;
        sub.height = height;
    }
    std::free(layer.tiles);
    layer.tiles = reinterpret_cast<Tile*>(tiles);
    layer.width = width;
    layer.height = height;
    return true;
}

SubLayer* appendLoadedSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue) {
    SubLayer sub{};
    sub.slotShift = subLayerSlotShift(requestedCellSize);
    sub.cellSize = static_cast<uint8_t>(requestedCellSize);
    sub.defaultValue = defaultValue;
    // In an empty layer the sub-layer has no cells yet; resizeLoadedLayer makes them later from
    // the slotShift and default stored here.
    if (layer.width != 0 && layer.height != 0) {
        sub.cells = allocateGrid(layer.width, layer.height, sub.slotShift);
        if (!sub.cells) return nullptr;
        fillDefault(sub, sub.cells, static_cast<size_t>(layer.width) * layer.height);
        sub.width = layer.width;
        sub.height = layer.height;
    }
    SubLayer* added = arrayAppend(layer.subLayers, sub);
    // Without a list entry nothing else holds the cells, so they are freed here.
    if (!added) std::free(sub.cells);
    return added;
}

}  // namespace kesp
