/*
 * Looks up layers and sub-layers by index for a viewport, tolerating a map without a layer list
 * but requiring a non-null layer in the sub-layer calls.
 */
#include "frame/viewport_accessors.h"

namespace kesp {

uint32_t KESP_CDECL accessLayerCount(MapObject* map) {
    return map->layers ? arrayCount(*map->layers) : 0;
}

Layer* KESP_CDECL accessLayer(MapObject* map, uint32_t index) {
    return map->layers ? arrayAt(*map->layers, index) : nullptr;
}

uint32_t KESP_CDECL accessSubLayerCount(Layer* layer) { return arrayCount(layer->subLayers); }

SubLayer* KESP_CDECL accessSubLayer(Layer* layer, uint32_t index) {
    return arrayAt(layer->subLayers, index);
}

}  // namespace kesp
