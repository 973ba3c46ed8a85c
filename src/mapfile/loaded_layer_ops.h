#pragma once
// The layer operations a load performs: a new layer record, resizing a layer with its
// sub-layers, and appending a sub-layer the layer's size.
#include <cstdint>

#include "model/layer.h"

namespace kesp {

Layer newLoadedLayer();
// Everything is allocated before anything changes: false leaves the layer as it was.
bool resizeLoadedLayer(Layer& layer, uint32_t width, uint32_t height);
uint32_t subLayerSlotShift(int32_t requestedCellSize);
SubLayer* appendLoadedSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue);

}  // namespace kesp
