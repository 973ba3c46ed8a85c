#pragma once
// Copying a block of a layer onto the cursor rectangle of the same layer.
#include <cstdint>

#include "model/layer.h"
#include "model/tile_cursor.h"

namespace kesp {

// Copies the block whose top-left cell is (sourceX, sourceY) onto the cursor rectangle,
// clipped to the layer, one tile at a time column by column, so where source and
// destination overlap, tiles written earlier in the same paste are copied again.
// Destination cells whose source would lie outside the layer keep their tile.
void pasteLayerTiles(Layer& layer, const TileCursor& cursor, int32_t sourceX, int32_t sourceY);

}  // namespace kesp
