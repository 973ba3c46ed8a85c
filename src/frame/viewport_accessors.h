#pragma once
// The four functions a viewport reads the map through; their pointers stand in the record.
#include "frame/map_object.h"

namespace kesp {

uint32_t KESP_CDECL accessLayerCount(MapObject* map);
Layer* KESP_CDECL accessLayer(MapObject* map, uint32_t index);
uint32_t KESP_CDECL accessSubLayerCount(Layer* layer);
SubLayer* KESP_CDECL accessSubLayer(Layer* layer, uint32_t index);

}  // namespace kesp
