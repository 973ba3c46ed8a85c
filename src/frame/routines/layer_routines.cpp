// Layers and the tile grid: creating, deleting, configuring and reading layers.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/layer_grid.h"
#include "model/layer_list_ops.h"
#include "model/layer_settings.h"
#include "model/tile_span.h"

namespace kesp::routines {
namespace {

// Runs an edit of the current layer and marks the map for redrawing; nothing without one.
template <class Edit>
int32_t editCurrentLayer(MapObject* map, Edit edit) {
    if (!map->currentLayer) return 0;
    edit(*map->currentLayer);
    markRedraw(map);
    return 0;
}

Layer* indexedLayer(MapObject* map, uint32_t index) { return layerAt(*map->layers, index); }

// A layer field read by index, with the neutral value for a missing layer.
template <class Read>
int32_t layerValue(MapObject* map, int32_t token, int32_t missing, Read read) {
    ExpressionParams params(map, token);
    const Layer* layer = indexedLayer(map, params.nextIndex());
    return layer ? static_cast<int32_t>(read(*layer)) : missing;
}

template <class Read>
int32_t layerFloat(MapObject* map, int32_t token, Read read) {
    ExpressionParams params(map, token);
    const Layer* layer = indexedLayer(map, params.nextIndex());
    return floatResult(map, layer ? read(*layer) : 0.0f);
}

// A tile read by layer index and cell, with the neutral value for a missing layer or cell.
template <class Read>
int32_t tileValue(MapObject* map, int32_t token, int32_t missing, Read read) {
    ExpressionParams params(map, token);
    const uint32_t index = params.nextIndex();
    const int32_t x = params.nextInt();
    const int32_t y = params.nextInt();
    const Layer* layer = indexedLayer(map, index);
    const Tile* tile = layer ? layerTileAt(*layer, x, y) : nullptr;
    return tile ? read(*tile) : missing;
}

template <class Read>
int32_t tileCondition(MapObject* map, int32_t missing, Read read) {
    const uint32_t index = static_cast<uint32_t>(nextIntParam(map));
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    const Layer* layer = indexedLayer(map, index);
    const Tile* tile = layer ? layerTileAt(*layer, x, y) : nullptr;
    return tile ? read(*tile) : missing;
}

int32_t insertLayerAt(MapObject* map, int32_t index, int32_t width, int32_t height) {
    Layer* layer = insertLayer(*map->layers, index, map->defaultTileWidth, map->defaultTileHeight,
                               static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (layer) map->currentLayer = layer;
    markRedraw(map);
    return 0;
}

}  // namespace

KESP_ACTION(actSetLayerTileSize) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerTileSize(l, param1, param2); });
}

KESP_ACTION(actResizeLayer) {
    return editCurrentLayer(map, [&](Layer& l) {
        resizeLayer(l, static_cast<uint32_t>(param1), static_cast<uint32_t>(param2));
    });
}

KESP_ACTION(actSetLayerScrollSpeed) {
    (void)param1;
    (void)param2;
    const float x = nextFloatParam(map);
    const float y = nextFloatParam(map);
    return editCurrentLayer(map, [&](Layer& l) {
        l.scrollX = x;
        l.scrollY = y;
    });
}

KESP_ACTION(actSetLayerTile) {
    (void)param1;
    (void)param2;
    const int32_t x = nextIntParam(map);
    const int32_t y = nextIntParam(map);
    const int32_t column = nextIntParam(map);
    const int32_t row = nextIntParam(map);
    return editCurrentLayer(map, [&](Layer& l) {
        if (Tile* tile = layerTileAt(l, x, y)) *tile = tileFromInts(column, row);
    });
}

KESP_ACTION(actSetCurrentLayer) {
    (void)param2;
    map->currentLayer = indexedLayer(map, static_cast<uint32_t>(param1));
    return 0;
}

KESP_ACTION(actSetLayerWrapping) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerWrapping(l, param1, param2); });
}

KESP_ACTION(actSetLayerOffset) {
    return editCurrentLayer(map, [&](Layer& l) { setLayerOffset(l, param1, param2); });
}

KESP_ACTION(actSetLayerCollisionTileset) {
    (void)param2;
    return editCurrentLayer(map, [&](Layer& l) { l.collisionTilesetIndex = static_cast<uint8_t>(param1); });
}

KESP_ACTION(actSetLayerVisible) {
    (void)param2;
    return editCurrentLayer(map, [&](Layer& l) { setLayerVisible(l, param1); });
}

KESP_ACTION(actSetLayerOpacity) {
    (void)param1;
    (void)param2;
    const float opacity = nextFloatParam(map);
    return editCurrentLayer(map, [&](Layer& l) { setLayerOpacity(l, opacity); });
}

KESP_ACTION(actClearLayerTile) {
    if (!map->currentLayer) return 0;
    Tile* tile = layerTileAt(*map->currentLayer, param1, param2);
    if (!tile) return 0;
    *tile = kEmptyTile;
    markRedraw(map);
    return 0;
}

KESP_ACTION(actFillLayerArea) {
    (void)param1;
    (void)param2;
    if (!map->currentLayer || !layerHasCells(*map->currentLayer)) return 0;
    const int32_t x1 = nextIntParam(map);
    const int32_t y1 = nextIntParam(map);
    const int32_t x2 = nextIntParam(map);
    const int32_t y2 = nextIntParam(map);
    const int32_t column = nextIntParam(map);
    const int32_t row = nextIntParam(map);
    if (fillLayerArea(*map->currentLayer, x1, y1, x2, y2, tileFromInts(column, row))) markRedraw(map);
    return 0;
}

KESP_ACTION(actAddLayer) { return insertLayerAt(map, INT32_MAX, param1, param2); }

KESP_ACTION(actSetLayerTileset) {
    (void)param2;
    return editCurrentLayer(map, [&](Layer& l) { l.tilesetIndex = static_cast<uint8_t>(param1); });
}

KESP_ACTION(actDeleteLayer) {
    (void)param2;
    const uint32_t index = static_cast<uint32_t>(param1);
    if (!indexedLayer(map, index)) return 0;
    map->currentLayer = deleteLayer(*map->layers, index, map->currentLayer);
    markRedraw(map);
    return 0;
}

KESP_ACTION(actDeleteAllLayers) {
    (void)param1;
    (void)param2;
    clearLayerList(*map->layers);
    map->currentLayer = nullptr;
    return 0;
}

KESP_ACTION(actClearLayer) {
    (void)param1;
    (void)param2;
    if (map->currentLayer) fillLayer(*map->currentLayer, kEmptyTile);
    return 0;
}

KESP_ACTION(actFillLayer) {
    if (!map->currentLayer || !layerHasCells(*map->currentLayer)) return 0;
    fillLayer(*map->currentLayer, tileFromInts(param1, param2));
    markRedraw(map);
    return 0;
}

KESP_ACTION(actInsertLayer) {
    (void)param1;
    (void)param2;
    const int32_t index = nextIntParam(map);
    const int32_t width = nextIntParam(map);
    const int32_t height = nextIntParam(map);
    return insertLayerAt(map, index, width, height);
}

KESP_CONDITION(condLayerTileTilesetX) {
    (void)param1;
    (void)param2;
    return tileCondition(map, -1, [](Tile t) { return tileByteValue(t.column); });
}

KESP_CONDITION(condLayerTileTilesetY) {
    (void)param1;
    (void)param2;
    return tileCondition(map, -1, [](Tile t) { return tileByteValue(t.row); });
}

KESP_CONDITION(condLayerTileId) {
    (void)param1;
    (void)param2;
    return tileCondition(map, tileId(kEmptyTile), tileId);
}

KESP_EXPRESSION(expLayerWidth) { return layerValue(map, token, 0, [](const Layer& l) { return l.width; }); }
KESP_EXPRESSION(expLayerHeight) { return layerValue(map, token, 0, [](const Layer& l) { return l.height; }); }
KESP_EXPRESSION(expLayerWrapX) { return layerValue(map, token, 0, [](const Layer& l) { return l.wrapX; }); }
KESP_EXPRESSION(expLayerWrapY) { return layerValue(map, token, 0, [](const Layer& l) { return l.wrapY; }); }
KESP_EXPRESSION(expLayerOffsetX) { return layerValue(map, token, 0, [](const Layer& l) { return l.offsetX; }); }
KESP_EXPRESSION(expLayerOffsetY) { return layerValue(map, token, 0, [](const Layer& l) { return l.offsetY; }); }
KESP_EXPRESSION(expLayerScrollX) { return layerFloat(map, token, [](const Layer& l) { return l.scrollX; }); }
KESP_EXPRESSION(expLayerScrollY) { return layerFloat(map, token, [](const Layer& l) { return l.scrollY; }); }
KESP_EXPRESSION(expLayerTileWidth) { return layerValue(map, token, 0, [](const Layer& l) { return l.tileWidth; }); }
KESP_EXPRESSION(expLayerTileHeight) {
    return layerValue(map, token, 0, [](const Layer& l) { return l.tileHeight; });
}
KESP_EXPRESSION(expLayerTilesetX) {
    return tileValue(map, token, -1, [](Tile t) { return tileByteValue(t.column); });
}
KESP_EXPRESSION(expLayerTilesetY) { return tileValue(map, token, -1, [](Tile t) { return tileByteValue(t.row); }); }
KESP_EXPRESSION(expLayerTile) { return tileValue(map, token, -1, tileDecimalCode); }
KESP_EXPRESSION(expLayerCount) {
    (void)token;
    return static_cast<int32_t>(arrayCount(*map->layers));
}
KESP_EXPRESSION(expLayerTileId) { return tileValue(map, token, -1, tileId); }
KESP_EXPRESSION(expLayerTileset) {
    return layerValue(map, token, -1, [](const Layer& l) { return l.tilesetIndex; });
}
KESP_EXPRESSION(expLayerCollTileset) {
    return layerValue(map, token, -1, [](const Layer& l) { return l.collisionTilesetIndex; });
}
KESP_EXPRESSION(expCurrentLayer) {
    (void)token;
    return currentLayerIndex(*map->layers, map->currentLayer);
}

}  // namespace kesp::routines
