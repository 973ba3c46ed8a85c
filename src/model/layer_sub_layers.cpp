/*
 * Keeps a layer's list of sub-layers in step with the cell blocks they own. Both ways of adding
 * share one path, which sizes a new sub-layer from the layer before appending it, and both ways of
 * deleting free the cells before the list lets go of the entry.
 */
#include "model/layer_sub_layers.h"

#include "model/cursor_clip.h"
#include "model/layer_grid.h"
#include "model/sub_layer_ops.h"

namespace kesp {

namespace {

template <class Size>
bool appendSized(Layer& layer, SubLayer fresh, Size size) {
    if (!size(fresh, layer.width, layer.height)) return false;
    if (!arrayAppend(layer.subLayers, fresh)) {
        // The list did not take the entry, so its cells still belong to this function and would
        // leak.
        freeSubLayerCells(fresh);
        return false;
    }
    return true;
}

}  // namespace

bool addSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue) {
    return appendSized(layer, makeSubLayer(requestedCellSize, defaultValue), resizeSubLayer);
}

bool addUnwrittenSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue) {
    return appendSized(layer, makeSubLayer(requestedCellSize, defaultValue), sizeSubLayerUnwritten);
}

void deleteSubLayer(Layer& layer, uint32_t index) {
    SubLayer* doomed = arrayAt(layer.subLayers, index);
    if (!doomed) return;
    // Cells go first: once arrayRemove has moved the later entries down, doomed no longer points
    // at this sub-layer.
    freeSubLayerCells(*doomed);
    arrayRemove(layer.subLayers, index);
}

void deleteAllSubLayers(Layer& layer) {
    for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) freeSubLayerCells(*s);
    arrayFreeStorage(layer.subLayers);
}

void fillSubLayerAtCursor(Layer& layer, uint32_t index, const TileCursor& cursor, uint32_t value) {
    SubLayer* s = arrayAt(layer.subLayers, index);
    CellRect r;
    if (!layerHasCells(layer) || !s ||
        !clipToLayer(cursor.x, cursor.y, cursor.width, cursor.height, layer.width, layer.height, r))
        return;
    for (uint32_t y = r.y; y < r.y + r.rows; ++y)
        for (uint32_t x = r.x; x < r.x + r.columns; ++x) setSubLayerValue(*s, x, y, value);
}

}  // namespace kesp
