// Stamping the cursor's selection into the current layer, clearing under the cursor, and
// pasting a block of the layer onto the cursor.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/layer_grid.h"
#include "model/layer_paste.h"
#include "model/placement.h"
#include "model/random_generator.h"

namespace kesp::routines {
namespace {

int32_t placeAt(MapObject* map, const TileCursor& cursor, int32_t x, int32_t y) {
    if (map->currentLayer && placeTiles(*map->currentLayer, cursor, x, y, processRandom())) markRedraw(map);
    return 0;
}

}  // namespace

int32_t KESP_STDCALL actPlaceTilesAtCursor(MapObject* map, int32_t, int32_t) {
    return placeAt(map, map->cursor, map->cursor.x, map->cursor.y);
}

int32_t KESP_STDCALL actPlaceTilesAt(MapObject* map, int32_t param1, int32_t param2) {
    return placeAt(map, map->cursor, param1, param2);
}

int32_t KESP_STDCALL actClearTilesAtCursor(MapObject* map, int32_t, int32_t) {
    // The empty selection stamps empty tiles; the cursor's own selection is left as it was.
    TileCursor clearing = map->cursor;
    clearing.selLeft = clearing.selTop = clearing.selRight = clearing.selBottom = kNoTileByte;
    placeAt(map, clearing, clearing.x, clearing.y);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actPasteLayerTiles(MapObject* map, int32_t param1, int32_t param2) {
    if (map->currentLayer && layerHasCells(*map->currentLayer))
        pasteLayerTiles(*map->currentLayer, map->cursor, param1, param2);
    markRedraw(map);
    return 0;
}

// Declared with its nine parameters and kept in no menu: it reads nothing and does nothing,
// as games built against it expect.
int32_t KESP_STDCALL actFillLayerAreaWithMethod(MapObject*, int32_t, int32_t) {
    return 0;
}

}  // namespace kesp::routines
