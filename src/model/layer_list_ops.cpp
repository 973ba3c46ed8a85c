/*
 * Inserts and deletes layers while treating the current layer, held as a pointer, as a position in
 * the list. Each new layer starts as a cell-less record and is resized only once it stands in the
 * list.
 */
#include "model/layer_list_ops.h"

#include "model/layer_grid.h"

namespace kesp {

Layer makeLayer() {
    // The braces zero the offsets, wrap flags, tileset index, tiles and size; the lines below set
    // what must differ from zero or be set up explicitly.
    Layer layer{};
    layer.scrollX = 1.0f;
    layer.scrollY = 1.0f;
    layer.visible = 1;
    layer.opacity = 1.0f;
    layer.collisionTilesetIndex = kSameAsTileset;
    layer.tileWidth = 16;
    layer.tileHeight = 16;
    layer.tilesetLink = kNoLink;
    layer.animationLink = kNoLink;
    layer.frameOffsetLink = kNoLink;
    layer.properties = PropertyMap{nullptr, 0};
    arrayInitEmpty(layer.subLayers);
    return layer;
}

Layer* insertLayer(LayerList& list, int32_t index, uint16_t tileWidth, uint16_t tileHeight, uint32_t width,
                   uint32_t height) {
    const uint32_t position = index < 0 ? 0u : static_cast<uint32_t>(index);
    Layer fresh = makeLayer();
    fresh.tileWidth = tileWidth;
    fresh.tileHeight = tileHeight;
    Layer* layer = arrayInsert(list, position, fresh);  // clamps the position to the count
    // If this resize fails, the layer stays in the list without cells and is still returned.
    if (layer) resizeLayer(*layer, width, height);
    return layer;
}

Layer* addLayer(LayerList& list, uint16_t tileWidth, uint16_t tileHeight, uint32_t width, uint32_t height) {
    return insertLayer(list, INT32_MAX, tileWidth, tileHeight, width, height);
}

// With four layers and the current one at 2, deleting layer 0 returns the layer that was at 3.
// With the current one at 3, position 3 is then past the end and the result is null.
Layer* deleteLayer(LayerList& list, uint32_t index, Layer* current) {
    Layer* doomed = arrayAt(list, index);
    if (!doomed) return current;
    const int32_t position = currentLayerIndex(list, current);
    destroyLayer(*doomed);
    arrayRemove(list, index);
    if (doomed == current || position < 0) return nullptr;
    return arrayAt(list, static_cast<uint32_t>(position));
}

int32_t currentLayerIndex(const LayerList& list, const Layer* current) {
    if (!current) return -1;
    return static_cast<int32_t>(current - list.first);
}

}  // namespace kesp
