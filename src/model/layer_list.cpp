/*
 * Creates layer lists and releases them from the inside out: what each layer owns, then the array
 * of records, then the list object.
 */
#include "model/layer_list.h"

#include <cstdlib>

#include "model/plain_object.h"

namespace kesp {

LayerList* createLayerList() {
    auto* list = newPlain<LayerList>();
    if (list) arrayInitEmpty(*list);
    return list;
}

// Width and height keep their old values although the tiles are gone, so callers drop the record
// straight afterwards.
void destroyLayer(Layer& layer) {
    std::free(layer.tiles);
    layer.tiles = nullptr;
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) std::free(s->cells);
    arrayFreeStorage(layer.subLayers);
    clearProperties(layer.properties);
}

void clearLayerList(LayerList& list) {
    for (Layer* layer = list.first; layer != list.last; ++layer) destroyLayer(*layer);
    arrayFreeStorage(list);
}

void destroyLayerList(LayerList* list) {
    if (!list) return;
    clearLayerList(*list);
    deletePlain(list);
}

}  // namespace kesp
