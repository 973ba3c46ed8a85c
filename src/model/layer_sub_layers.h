#pragma once
// A layer's sub-layers as a list: adding, deleting, and filling cells under the cursor.
// The link fields of the layer are plain numbers and are never adjusted here.
#include <cstdint>

#include "model/layer.h"
#include "model/tile_cursor.h"

namespace kesp {

// Appends a sub-layer of the requested cell size, sized like the layer. False (and nothing
// added) when the list or the cells cannot be had.
bool addSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue);
// The same with the cells left unwritten: the caller writes them from the front and then
// calls completeSubLayerCells on the new last sub-layer.
bool addUnwrittenSubLayer(Layer& layer, int32_t requestedCellSize, uint32_t defaultValue);
// Removes sub-layer `index` (unsigned comparison); the ones after it move down intact.
void deleteSubLayer(Layer& layer, uint32_t index);
void deleteAllSubLayers(Layer& layer);

// Writes value into the cells of sub-layer `index` under the cursor rectangle, clipped to
// the layer. Nothing when the layer has no cells or the index is not valid.
void fillSubLayerAtCursor(Layer& layer, uint32_t index, const TileCursor& cursor, uint32_t value);

}  // namespace kesp
