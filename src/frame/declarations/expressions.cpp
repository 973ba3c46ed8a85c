// Expressions in id order: an entry's position is its id.
#include "frame/ace_declaration.h"
#include "frame/routines/routines.h"

namespace kesp {

using namespace routines;

constinit const AceDeclaration kExpressions[kExpressionCount] = {
    /* 0 */ declareExpression(expTilesetWidth, "TilesetWidth(", 0, {{1, "Tileset index"}}),
    /* 1 */ declareExpression(expTilesetHeight, "TilesetHeight(", 0, {{1, "Tileset index"}}),
    /* 2 */ declareExpression(expLayerWidth, "LayerWidth(", 0, {{1, "Layer index"}}),
    /* 3 */ declareExpression(expLayerHeight, "LayerHeight(", 0, {{1, "Layer index"}}),
    /* 4 */ declareExpression(expLayerWrapX, "LayerWrapX(", 0, {{1, "Layer index"}}),
    /* 5 */ declareExpression(expLayerWrapY, "LayerWrapY(", 0, {{1, "Layer index"}}),
    /* 6 */ declareExpression(expLayerOffsetX, "LayerOffsetX(", 0, {{1, "Layer index"}}),
    /* 7 */ declareExpression(expLayerOffsetY, "LayerOffsetY(", 0, {{1, "Layer index"}}),
    /* 8 */ declareExpression(expLayerScrollX, "LayerScrollX(", 2, {{1, "Layer index"}}),
    /* 9 */ declareExpression(expLayerScrollY, "LayerScrollY(", 2, {{1, "Layer index"}}),
    /* 10 */ declareExpression(expLayerTileWidth, "LayerTileWidth(", 0, {{1, "Layer index"}}),
    /* 11 */ declareExpression(expLayerTileHeight, "LayerTileHeight(", 0, {{1, "Layer index"}}),
    /* 12 */ declareExpression(expLayerTilesetX, "LayerTilesetX(", 0, {{1, "Layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 13 */ declareExpression(expLayerTilesetY, "LayerTilesetY(", 0, {{1, "Layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 14 */ declareExpression(expLayerTile, "LayerTile(", 0, {{1, "Layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 15 */ declareExpression(expLayerCount, "LayerCount(", 0, {}),
    /* 16 */ declareExpression(expTilesetCount, "TilesetCount(", 0, {}),
    /* 17 */ declareExpression(expLayerTileId, "LayerTileID(", 0, {{1, "Layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 18 */ declareExpression(expTilesetAbsPath, "TilesetAbsPath$(", 1, {{1, "Tileset index"}}),
    /* 19 */ declareExpression(expMapIntProp, "MapIntProp(", 0, {{3, "Property name"}}),
    /* 20 */ declareExpression(expMapFloatProp, "MapFloatProp(", 2, {{3, "Property name"}}),
    /* 21 */ declareExpression(expMapStrProp, "MapStrProp$(", 1, {{3, "Property name"}}),
    /* 22 */ declareExpression(expMapIterProp, "MapIterProp$(", 1, {}),
    /* 23 */ declareExpression(expSubLayerByteVal, "SubLayerByteVal(", 0, {{1, "Layer index"}, {1, "Sub-layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 24 */ declareExpression(expSubLayerIntVal, "SubLayerIntVal(", 0, {{1, "Layer index"}, {1, "Sub-layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 25 */ declareExpression(expSubLayerFloatVal, "SubLayerFloatVal(", 2, {{1, "Layer index"}, {1, "Sub-layer index"}, {1, "Tile X"}, {1, "Tile Y"}}),
    /* 26 */ declareExpression(expSubLayerCount, "SubLayerCount(", 0, {{1, "Layer index"}}),
    /* 27 */ declareExpression(expSubLayerCellSize, "SubLayerCellSize(", 0, {{1, "Layer index"}, {1, "Sub-layer index"}}),
    /* 28 */ declareExpression(expCursorX, "CursorX(", 0, {}),
    /* 29 */ declareExpression(expCursorY, "CursorY(", 0, {}),
    /* 30 */ declareExpression(expCursorWidth, "CursorWidth(", 0, {}),
    /* 31 */ declareExpression(expCursorHeight, "CursorHeight(", 0, {}),
    /* 32 */ declareExpression(expLayerTileset, "LayerTileset(", 0, {{1, "Layer index"}}),
    /* 33 */ declareExpression(expLayerCollTileset, "LayerCollTileset(", 0, {{1, "Layer index"}}),
    /* 34 */ declareExpression(expCurrentLayer, "CurrentLayer(", 0, {}),
    /* 35 */ declareExpression(expCurrentTileset, "CurrentTileset(", 0, {}),
};

}  // namespace kesp
