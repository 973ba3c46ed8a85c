/*
 * Charges each grid against a byte budget before the model code allocates it, so a declared size
 * is refused before any memory is asked for. The sizing methods all go through take() and then
 * allocated(), which keeps a budget refusal apart from a failed allocation: only the latter sets
 * outOfMemory_. Bytes taken are not given back, even when the allocation fails or the layer is
 * resized again.
 */
#include "mapfile/layer_loading.h"

#include "model/layer_grid.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/sub_layer_ops.h"

namespace kesp {

namespace {
constexpr uint64_t kLeastBudget = 16u << 20;
constexpr uint64_t kLargestInflation = 1032;

// Saturates far above any budget, so that sums over a layer's 255 sub-layers stay exact.
uint64_t gridBytes(uint32_t width, uint32_t height, uint32_t cellShift) {
    const uint64_t cells = static_cast<uint64_t>(width) * height;
    return cells > (uint64_t{1} << 48) ? uint64_t{1} << 52 : cells << cellShift;
}
}  // namespace

GridBudget::GridBudget(uint32_t fileBytes) {
    // The product is 64-bit and cannot overflow. Files of up to 16256 bytes get the 16 MiB floor;
    // one of 100000 bytes gets 103200000.
    const uint64_t inflated = fileBytes * kLargestInflation;
    left_ = inflated > kLeastBudget ? inflated : kLeastBudget;
}

bool GridBudget::take(uint64_t bytes) {
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
}

bool GridBudget::takeLayer(const Layer& layer, uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return true;
    // Tiles take two bytes each: a 100 x 100 layer with one sub-layer of shift 2 costs 20000 +
    // 40000 bytes.
    uint64_t bytes = gridBytes(width, height, 1);
    for (const SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s)
        bytes += gridBytes(width, height, s->slotShift > 3 ? 3 : s->slotShift);
    return take(bytes);
}

bool GridBudget::allocated(bool done) {
    if (!done) outOfMemory_ = true;
    return done;
}

bool GridBudget::sizeLayer(Layer& layer, uint32_t width, uint32_t height) {
    // An unchanged size costs nothing, as no grid is made.
    if (width == layer.width && height == layer.height) return true;
    return takeLayer(layer, width, height) && allocated(resizeLayer(layer, width, height));
}

bool GridBudget::sizeBareLayer(Layer& layer, uint32_t width, uint32_t height) {
    return takeLayer(layer, width, height) && allocated(sizeBareLayerUnwritten(layer, width, height));
}

SubLayer* GridBudget::addSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue) {
    // This sub-layer is built just to learn its slot shift, so that the cost is known before the
    // real one is added.
    const uint32_t shift = makeSubLayer(requestedCellSize, defaultValue).slotShift;
    if (!take(gridBytes(layer.width, layer.height, shift))) return nullptr;
    if (!allocated(addUnwrittenSubLayer(layer, requestedCellSize, defaultValue))) return nullptr;
    return layer.subLayers.last - 1;
}

Layer* appendNewLayer(LayerList& layers) { return arrayAppend(layers, makeLayer()); }

}  // namespace kesp
