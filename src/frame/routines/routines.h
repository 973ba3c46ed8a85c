#pragma once
// Every ACE routine, grouped by the part of the map it works on; each group lives in
// the routine file of the same name.
#include "frame/routines/routine_signatures.h"

namespace kesp::routines {

// trigger_routines.cpp: triggers: File loaded/saved/failed, On map property
KESP_CONDITION(conditionTrigger);

// layer_routines.cpp: layers and the tile grid
KESP_ACTION(actSetLayerTileSize);
KESP_ACTION(actResizeLayer);
KESP_ACTION(actSetLayerScrollSpeed);
KESP_ACTION(actSetLayerTile);
KESP_ACTION(actSetCurrentLayer);
KESP_ACTION(actSetLayerWrapping);
KESP_ACTION(actSetLayerOffset);
KESP_ACTION(actSetLayerCollisionTileset);
KESP_ACTION(actSetLayerVisible);
KESP_ACTION(actSetLayerOpacity);
KESP_ACTION(actClearLayerTile);
KESP_ACTION(actFillLayerArea);
KESP_ACTION(actAddLayer);
KESP_ACTION(actSetLayerTileset);
KESP_ACTION(actDeleteLayer);
KESP_ACTION(actDeleteAllLayers);
KESP_ACTION(actClearLayer);
KESP_ACTION(actFillLayer);
KESP_ACTION(actInsertLayer);
KESP_CONDITION(condLayerTileTilesetX);
KESP_CONDITION(condLayerTileTilesetY);
KESP_CONDITION(condLayerTileId);
KESP_EXPRESSION(expLayerWidth);
KESP_EXPRESSION(expLayerHeight);
KESP_EXPRESSION(expLayerWrapX);
KESP_EXPRESSION(expLayerWrapY);
KESP_EXPRESSION(expLayerOffsetX);
KESP_EXPRESSION(expLayerOffsetY);
KESP_EXPRESSION(expLayerScrollX);
KESP_EXPRESSION(expLayerScrollY);
KESP_EXPRESSION(expLayerTileWidth);
KESP_EXPRESSION(expLayerTileHeight);
KESP_EXPRESSION(expLayerTilesetX);
KESP_EXPRESSION(expLayerTilesetY);
KESP_EXPRESSION(expLayerTile);
KESP_EXPRESSION(expLayerCount);
KESP_EXPRESSION(expLayerTileId);
KESP_EXPRESSION(expLayerTileset);
KESP_EXPRESSION(expLayerCollTileset);
KESP_EXPRESSION(expCurrentLayer);

// sub_layer_routines.cpp: sub-layers
KESP_ACTION(actAddSmallSubLayer);
KESP_ACTION(actFillSubLayerAtCursor);
KESP_ACTION(actAddSubLayerWithSizeAndDefault);
KESP_ACTION(actSetSubLayerValue);
KESP_ACTION(actAddMediumSubLayer);
KESP_ACTION(actAddLargeSubLayer);
KESP_ACTION(actAddSmallSubLayerWithDefault);
KESP_ACTION(actAddSubLayerWithSize);
KESP_ACTION(actSetSubLayerFloatValue);
KESP_ACTION(actFillSubLayer);
KESP_ACTION(actFillSubLayerFloat);
KESP_ACTION(actClearSubLayer);
KESP_ACTION(actLinkAnimationSubLayer);
KESP_ACTION(actLinkTilesetSubLayer);
KESP_ACTION(actFillSubLayerAtCursorFloat);
KESP_ACTION(actRandomizeSubLayer);
KESP_ACTION(actLinkFrameOffsetSubLayer);
KESP_ACTION(actDeleteAllSubLayers);
KESP_ACTION(actDeleteSubLayer);
KESP_EXPRESSION(expSubLayerByteVal);
KESP_EXPRESSION(expSubLayerIntVal);
KESP_EXPRESSION(expSubLayerFloatVal);
KESP_EXPRESSION(expSubLayerCount);
KESP_EXPRESSION(expSubLayerCellSize);

// cursor_routines.cpp: the tile cursor
KESP_ACTION(actSetCursorFillPattern);
KESP_ACTION(actSelectTilesetRange);
KESP_ACTION(actResizeCursor);
KESP_ACTION(actMoveCursor);
KESP_ACTION(actSelectTilesetTile);
KESP_ACTION(actMaximizeCursor);
KESP_ACTION(actSelectWithCursor);
KESP_EXPRESSION(expCursorX);
KESP_EXPRESSION(expCursorY);
KESP_EXPRESSION(expCursorWidth);
KESP_EXPRESSION(expCursorHeight);

// placement_routines.cpp: pattern placement and paste
KESP_ACTION(actClearTilesAtCursor);
KESP_ACTION(actFillLayerAreaWithMethod);
KESP_ACTION(actPlaceTilesAtCursor);
KESP_ACTION(actPlaceTilesAt);
KESP_ACTION(actPasteLayerTiles);

// tileset_routines.cpp: tilesets
KESP_ACTION(actAssignTilesetPath);
KESP_ACTION(actAddTileset);
KESP_ACTION(actSetTilesetTransparentColor);
KESP_ACTION(actSetCurrentTileset);
KESP_ACTION(actSwapTilesets);
KESP_ACTION(actDeleteTileset);
KESP_ACTION(actDeleteAllTilesets);
KESP_EXPRESSION(expTilesetWidth);
KESP_EXPRESSION(expTilesetHeight);
KESP_EXPRESSION(expTilesetCount);
KESP_EXPRESSION(expTilesetAbsPath);
KESP_EXPRESSION(expCurrentTileset);

// property_routines.cpp: map properties
KESP_ACTION(actSetMapPropertyInt);
KESP_ACTION(actSetMapPropertyFloat);
KESP_ACTION(actSetMapPropertyText);
KESP_ACTION(actDeleteMapProperty);
KESP_ACTION(actDeleteAllMapProperties);
KESP_ACTION(actIterateMapProperties);
KESP_EXPRESSION(expMapIntProp);
KESP_EXPRESSION(expMapFloatProp);
KESP_EXPRESSION(expMapStrProp);
KESP_EXPRESSION(expMapIterProp);

// viewport_routines.cpp: the viewport link
KESP_ACTION(actAttachViewport);
KESP_ACTION(actDetachViewport);

// file_routines.cpp: saving and loading map files
KESP_ACTION(actLoadMap);
KESP_ACTION(actSaveMap);

// settings_routines.cpp: map file settings
KESP_ACTION(actSetCompressionLevel);
KESP_ACTION(actSetBlockOptions);
KESP_ACTION(actSetTilesetOrigin);
KESP_ACTION(actSetTilesetUserPath);

// image_routines.cpp: tileset images and tile transfer
KESP_ACTION(actSetTilesetImageFromFile);
KESP_ACTION(actSetTilesetImageFromSurface);
KESP_ACTION(actCopyLayerTilesToSurface);
KESP_ACTION(actPasteLayerTilesFromSurface);
KESP_ACTION(actAddTilesetsFromSurface);

}  // namespace kesp::routines
