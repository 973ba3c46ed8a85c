// Layers and the tile grid: creating, deleting, configuring and reading layers.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/layer_grid.h"
#include "model/layer_list_ops.h"
#include "model/layer_settings.h"
#include "model/tile.h"

namespace kesp::routines {
namespace {

// Runs an edit of the current layer and marks the map for redrawing; nothing without one.
template <class Edit>
int32_t editCurrentLayer(MapObject* map, Edit edit) {
    if (!map->currentLayer) return 0;
    // The edit reports nothing back, so the map is marked even when the edit found nothing to
    // change. Routines that want to skip the redraw in that case do their own checks instead of
    // coming through here.
    edit(*map->currentLayer);
    markRedraw(map);
    return 0;
}

// Null when there is no such layer, which callers must test. A negative index from the host
// arrives as a huge unsigned one, -1 as 4294967295, so it needs no check of its own.
Layer* indexedLayer(MapObject* map, uint32_t index) { return layerAt(*map->layers, index); }

// The readers below are what games call thousands of times a frame: flattened, each routine
// is its service calls and the few loads and comparisons of its model reads.

// A layer field read by index, with the neutral value for a missing layer.
template <class Read>
[[gnu::flatten]] int32_t layerValue(MapObject* map, int32_t token, int32_t missing, Read read) {
    ExpressionParams params(map, token);
    const Layer* layer = indexedLayer(map, params.nextIndex());
    return layer ? static_cast<int32_t>(read(*layer)) : missing;
}

// The float counterpart of layerValue: the value goes through floatResult instead of a cast to
// int32_t, which would cut a scroll speed of 0.5 down to 0. A missing layer reads as 0.0.
template <class Read>
[[gnu::flatten]] int32_t layerFloat(MapObject* map, int32_t token, Read read) {
    ExpressionParams params(map, token);
    const Layer* layer = indexedLayer(map, params.nextIndex());
    return floatResult(map, layer ? read(*layer) : 0.0f);
}

// A tile read by layer index and cell, with the neutral value for a missing layer or cell.
template <class Read>
[[gnu::flatten]] int32_t tileValue(MapObject* map, int32_t token, int32_t missing, Read read) {
    ExpressionParams params(map, token);
    // The parameters come from the host one after another, so their order here is the order of the
    // expression's arguments. Separate statements fix that order; as arguments of a single call
    // they could be evaluated in any order.
    const uint32_t index = params.nextIndex();
    const int32_t x = params.nextInt();
    const int32_t y = params.nextInt();
    const Layer* layer = indexedLayer(map, index);
    // A missing layer and a cell outside the grid both end as a null tile, so one test below
    // covers the two cases.
    const Tile* tile = layer ? layerTileAt(*layer, x, y) : nullptr;
    return tile ? read(*tile) : missing;
}

// The condition's version of tileValue: the parameters come from nextIntParam instead of an
// expression token, and the value read is returned as it is, not as a yes or no.
template <class Read>
[[gnu::flatten]] int32_t tileCondition(MapObject* map, int32_t missing, Read read) {
    const uint32_t index = static_cast<uint32_t>(nextIntParam(map));
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    const Layer* layer = indexedLayer(map, index);
    const Tile* tile = layer ? layerTileAt(*layer, x, y) : nullptr;
    return tile ? read(*tile) : missing;
}

int32_t insertLayerAt(MapObject* map, int32_t index, int32_t width, int32_t height) {
    // New layers take their tile size from the map's defaults, so changing those defaults later
    // does not go through this path for layers already made.
    Layer* layer = insertLayer(*map->layers, index, map->defaultTileWidth, map->defaultTileHeight,
                               static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // When no layer could be inserted, the current layer stays selected, and later edits go on
    // working on it.
    if (layer) map->currentLayer = layer;
    markRedraw(map);
    return 0;
}

}  // namespace

int32_t KESP_STDCALL actSetLayerTileSize(MapObject* map, int32_t param1, int32_t param2) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerTileSize(l, param1, param2); });
}

int32_t KESP_STDCALL actResizeLayer(MapObject* map, int32_t param1, int32_t param2) {
    return editCurrentLayer(map, [&](Layer& l) {
        resizeLayer(l, static_cast<uint32_t>(param1), static_cast<uint32_t>(param2));
    });
}

// Both speeds are fetched before the current layer is tested, so the host's parameters are
// consumed even when there is nothing to edit.
int32_t KESP_STDCALL actSetLayerScrollSpeed(MapObject* map, int32_t, int32_t) {
    const float x = nextFloatParam(map);
    const float y = nextFloatParam(map);
    return editCurrentLayer(map, [&](Layer& l) {
        l.scrollX = x;
        l.scrollY = y;
    });
}

int32_t KESP_STDCALL actSetLayerTile(MapObject* map, int32_t, int32_t) {
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    const int32_t column = nextIntParam(map);
    const int32_t row = nextIntParam(map);
    return editCurrentLayer(map, [&](Layer& l) {
        // A cell outside the grid is skipped without an error, though editCurrentLayer still marks
        // the map.
        if (Tile* tile = layerTileAt(l, x, y)) *tile = tileFromInts(column, row);
    });
}

int32_t KESP_STDCALL actSetCurrentLayer(MapObject* map, int32_t param1, int32_t) {
    // An index without a layer clears the selection, and the editing actions then do nothing until
    // a layer is selected or added.
    map->currentLayer = indexedLayer(map, static_cast<uint32_t>(param1));
    return 0;
}

int32_t KESP_STDCALL actSetLayerWrapping(MapObject* map, int32_t param1, int32_t param2) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerWrapping(l, param1, param2); });
}

int32_t KESP_STDCALL actSetLayerOffset(MapObject* map, int32_t param1, int32_t param2) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerOffset(l, param1, param2); });
}

int32_t KESP_STDCALL actSetLayerCollisionTileset(MapObject* map, int32_t param1, int32_t) {
    // The cast keeps the low 8 bits, so 256 is stored as 0 and -1 as 255. The index is not
    // compared with the number of tilesets.
    return editCurrentLayer(map, [&](Layer& l) { l.collisionTilesetIndex = static_cast<uint8_t>(param1); });
}

int32_t KESP_STDCALL actSetLayerVisible(MapObject* map, int32_t param1, int32_t) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerVisible(l, param1); });
}

int32_t KESP_STDCALL actSetLayerOpacity(MapObject* map, int32_t, int32_t) {
    const float opacity = nextFloatParam(map);
    return editCurrentLayer(map, [&](Layer& l) { setLayerOpacity(l, opacity); });
}

// Written without editCurrentLayer so that a cell outside the grid returns before the map is
// marked for redrawing.
int32_t KESP_STDCALL actClearLayerTile(MapObject* map, int32_t param1, int32_t param2) {
    if (!map->currentLayer) return 0;
    Tile* tile = layerTileAt(*map->currentLayer, param1, param2);
    if (!tile) return 0;
    *tile = kEmptyTile;
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actFillLayerArea(MapObject* map, int32_t, int32_t) {
    // With no cells to fill, the action ends before any of its six parameters are fetched.
    if (!map->currentLayer || !layerHasCells(*map->currentLayer)) return 0;
    const int32_t x1 = nextIntParam(map);
    const int32_t y1 = nextIntParam(map);
    const int32_t x2 = nextIntParam(map);
    const int32_t y2 = nextIntParam(map);
    const int32_t column = nextIntParam(map);
    const int32_t row = nextIntParam(map);
    // The redraw depends on what fillLayerArea returns, so a fill that reports no effect costs no
    // redraw.
    if (fillLayerArea(*map->currentLayer, x1, y1, x2, y2, tileFromInts(column, row))) markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actAddLayer(MapObject* map, int32_t param1, int32_t param2) {
    // INT32_MAX lies beyond any real layer position, so adding shares the insertion path without
    // first asking for the layer count.
    return insertLayerAt(map, INT32_MAX, param1, param2);
}

int32_t KESP_STDCALL actSetLayerTileset(MapObject* map, int32_t param1, int32_t) {
    // Narrowed to 8 bits like the collision tileset: 300 is stored as 44.
    return editCurrentLayer(map, [&](Layer& l) { l.tilesetIndex = static_cast<uint8_t>(param1); });
}

int32_t KESP_STDCALL actDeleteLayer(MapObject* map, int32_t param1, int32_t) {
    const uint32_t index = static_cast<uint32_t>(param1);
    // Tested first so that an index without a layer leaves both the list and the selection alone.
    if (!indexedLayer(map, index)) return 0;
    // deleteLayer is given the old selection and returns the one to use from now on. The result
    // must be stored, because the old pointer may refer to the layer just deleted.
    map->currentLayer = deleteLayer(*map->layers, index, map->currentLayer);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actDeleteAllLayers(MapObject* map, int32_t, int32_t) {
    clearLayerList(*map->layers);
    // The selected layer went with the list; a pointer kept here would let the next edit write to
    // a layer that no longer exists.
    map->currentLayer = nullptr;
    return 0;
}

int32_t KESP_STDCALL actClearLayer(MapObject* map, int32_t, int32_t) {
    if (map->currentLayer) fillLayer(*map->currentLayer, kEmptyTile);
    return 0;
}

int32_t KESP_STDCALL actFillLayer(MapObject* map, int32_t param1, int32_t param2) {
    if (!map->currentLayer || !layerHasCells(*map->currentLayer)) return 0;
    // param1 is the tile's column in the tileset and param2 its row, the same order as in
    // actSetLayerTile.
    fillLayer(*map->currentLayer, tileFromInts(param1, param2));
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actInsertLayer(MapObject* map, int32_t, int32_t) {
    // Three parameters are more than the two values passed in the call, so they are fetched in
    // order from the host.
    const int32_t index = nextIntParam(map);
    const int32_t width = nextIntParam(map);
    const int32_t height = nextIntParam(map);
    return insertLayerAt(map, index, width, height);
}

int32_t KESP_STDCALL condLayerTileTilesetX(MapObject* map, int32_t, int32_t) {
    // -1 stands for a missing layer or cell; the column is not compared here but handed back to
    // the host.
    return tileCondition(map, -1, [](Tile t) { return tileByteValue(t.column); });
}

int32_t KESP_STDCALL condLayerTileTilesetY(MapObject* map, int32_t, int32_t) {
    return tileCondition(map, -1, [](Tile t) { return tileByteValue(t.row); });
}

int32_t KESP_STDCALL condLayerTileId(MapObject* map, int32_t, int32_t) {
    // A missing layer or cell gives the id of the empty tile, so it compares like an empty cell.
    // expLayerTileId differs here and gives -1.
    return tileCondition(map, tileId(kEmptyTile), tileId);
}

int32_t KESP_STDCALL expLayerWidth(MapObject* map, int32_t token) {
    // 0 is also the width of a layer without cells, so this value alone does not tell a missing
    // layer from an empty one; expLayerCount shows which indexes exist.
    return layerValue(map, token, 0, [](const Layer& l) { return l.width; });
}
int32_t KESP_STDCALL expLayerHeight(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.height; });
}
int32_t KESP_STDCALL expLayerWrapX(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.wrapX; });
}
int32_t KESP_STDCALL expLayerWrapY(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.wrapY; });
}
int32_t KESP_STDCALL expLayerOffsetX(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.offsetX; });
}
int32_t KESP_STDCALL expLayerOffsetY(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.offsetY; });
}
int32_t KESP_STDCALL expLayerScrollX(MapObject* map, int32_t token) {
    return layerFloat(map, token, [](const Layer& l) { return l.scrollX; });
}
int32_t KESP_STDCALL expLayerScrollY(MapObject* map, int32_t token) {
    return layerFloat(map, token, [](const Layer& l) { return l.scrollY; });
}
int32_t KESP_STDCALL expLayerTileWidth(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.tileWidth; });
}
int32_t KESP_STDCALL expLayerTileHeight(MapObject* map, int32_t token) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.tileHeight; });
}
int32_t KESP_STDCALL expLayerTilesetX(MapObject* map, int32_t token) {
    return tileValue(map, token, -1, [](Tile t) { return tileByteValue(t.column); });
}
int32_t KESP_STDCALL expLayerTilesetY(MapObject* map, int32_t token) {
    return tileValue(map, token, -1, [](Tile t) { return tileByteValue(t.row); });
}
int32_t KESP_STDCALL expLayerTile(MapObject* map, int32_t token) {
    // tileDecimalCode is passed as the reader itself and runs only on a tile that was found;
    // otherwise the result is -1.
    return tileValue(map, token, -1, tileDecimalCode);
}
int32_t KESP_STDCALL expLayerCount(MapObject* map, int32_t) {
    return static_cast<int32_t>(arrayCount(*map->layers));
}
int32_t KESP_STDCALL expLayerTileId(MapObject* map, int32_t token) {
    return tileValue(map, token, -1, tileId);
}
int32_t KESP_STDCALL expLayerTileset(MapObject* map, int32_t token) {
    // The neutral value is -1 because 0 is a tileset index that a layer can really hold.
    return layerValue(map, token, -1, [](const Layer& l) { return l.tilesetIndex; });
}
int32_t KESP_STDCALL expLayerCollTileset(MapObject* map, int32_t token) {
    return layerValue(map, token, -1, [](const Layer& l) { return l.collisionTilesetIndex; });
}
int32_t KESP_STDCALL expCurrentLayer(MapObject* map, int32_t) {
    // The index is worked out from the selected pointer at each call instead of being stored, so
    // it follows layers inserted or deleted before it.
    return currentLayerIndex(*map->layers, map->currentLayer);
}

}  // namespace kesp::routines
