#pragma once
// The map's ordered list of layers and the release of what a layer owns.
#include "model/layer.h"

namespace kesp {

using LayerList = RecordArray<Layer>;

LayerList* createLayerList();  // null when memory cannot be had
void destroyLayer(Layer& layer);  // tile grid, sub-layers with their cells, property map
void clearLayerList(LayerList& list);
void destroyLayerList(LayerList* list);

}  // namespace kesp
