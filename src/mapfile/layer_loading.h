#pragma once
// Sizing the layers and sub-layers a map file describes. A damaged or hostile file can
// declare any size; the grids of one load together may take at most what the file could
// inflate to (zlib expands at most 1032 to 1) or 16 MiB, whichever is more. A size beyond
// that is not given to the layer: it keeps the size it had, and its payload is skipped.
#include <cstdint>

#include "model/layer_list.h"

namespace kesp {

class GridBudget {
public:
    explicit GridBudget(uint32_t fileBytes);

    // Resizes the layer (tiles and sub-layers) to width x height; false, with the layer
    // unchanged, when the budget or the memory does not allow it.
    bool sizeLayer(Layer& layer, uint32_t width, uint32_t height);
    // Sizes a bare layer with its tiles unwritten (see sizeBareLayerUnwritten).
    bool sizeBareLayer(Layer& layer, uint32_t width, uint32_t height);
    // Appends a sub-layer sized like the layer, its cells unwritten (see
    // addUnwrittenSubLayer); null when the budget or memory is short.
    SubLayer* addSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue);
    // Memory, not the budget, refused a grid the budget allowed.
    bool outOfMemory() const { return outOfMemory_; }
    // Takes bytes of grids that a reader of another format makes itself; false when the
    // budget does not allow them.
    bool take(uint64_t bytes);

private:
    bool takeLayer(const Layer& layer, uint32_t width, uint32_t height);
    bool allocated(bool done);
    uint64_t left_;
    bool outOfMemory_ = false;
};

// Appends a layer with the values of a new one; null when the list cannot grow.
Layer* appendNewLayer(LayerList& layers);

}  // namespace kesp
