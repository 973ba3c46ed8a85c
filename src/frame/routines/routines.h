/*
 * Declares the functions through which the host changes and reads a map. They share no state
 * except the MapObject passed to each call, so one routine prepares the ground for another: the
 * layer edits and tile transfers work on its current layer, the tileset image actions on its
 * current tileset, and placement on its cursor. A layer must therefore be added or selected before
 * it can be edited. Layer expressions take a layer index instead and do not depend on the
 * selection. Results of loading and saving come back as triggers, not as return values.
 */
#pragma once
// Every ACE routine, grouped by the part of the map it works on; each group lives in
// the routine file of the same name. Routines have the host's signatures: actions and
// conditions take (record, value of the first parameter, value of the second), expressions
// (record, parameter token); a routine names only the arguments it uses.
#include <cstdint>

#include "frame/map_object.h"
#include "platform/calling_conventions.h"

namespace kesp::routines {

// trigger_routines.cpp: triggers: File loaded/saved/failed, On map property
int32_t KESP_STDCALL conditionTrigger(MapObject*, int32_t, int32_t);

// layer_routines.cpp: layers and the tile grid
int32_t KESP_STDCALL actSetLayerTileSize(MapObject*, int32_t, int32_t);
// Works on the current layer and does nothing without one, as do the other layer edits below that
// take no layer index.
int32_t KESP_STDCALL actResizeLayer(MapObject*, int32_t, int32_t);
// Takes two floats, x and then y, fetched from the host instead of read from the two integer
// arguments.
int32_t KESP_STDCALL actSetLayerScrollSpeed(MapObject*, int32_t, int32_t);
// Four parameters in this order: cell x, cell y, tile column, tile row.
int32_t KESP_STDCALL actSetLayerTile(MapObject*, int32_t, int32_t);
// Takes a layer index; one that does not exist leaves the map with no current layer.
int32_t KESP_STDCALL actSetCurrentLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetLayerWrapping(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetLayerOffset(MapObject*, int32_t, int32_t);
// Stores a tileset index in 8 bits, so the usable range is 0 to 255; actSetLayerTileset has the
// same limit.
int32_t KESP_STDCALL actSetLayerCollisionTileset(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetLayerVisible(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetLayerOpacity(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actClearLayerTile(MapObject*, int32_t, int32_t);
// Six parameters in this order: x1, y1, x2, y2, then the tile's column and row.
int32_t KESP_STDCALL actFillLayerArea(MapObject*, int32_t, int32_t);
// Takes width and height. The new layer becomes the current one, so edits can follow without
// actSetCurrentLayer.
int32_t KESP_STDCALL actAddLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetLayerTileset(MapObject*, int32_t, int32_t);
// Takes a layer index, not the current layer, and may change which layer is current.
int32_t KESP_STDCALL actDeleteLayer(MapObject*, int32_t, int32_t);
// Leaves no current layer, so edits do nothing until a layer is added or selected.
int32_t KESP_STDCALL actDeleteAllLayers(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actClearLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillLayer(MapObject*, int32_t, int32_t);
// Takes index, width and height, and selects the new layer as actAddLayer does.
int32_t KESP_STDCALL actInsertLayer(MapObject*, int32_t, int32_t);
// The three tile conditions take layer index, x and y, and return the value found instead of true
// or false.
int32_t KESP_STDCALL condLayerTileTilesetX(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL condLayerTileTilesetY(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL condLayerTileId(MapObject*, int32_t, int32_t);
// From here to expLayerTileHeight the one parameter is a layer index, and a missing layer reads as
// 0.
int32_t KESP_STDCALL expLayerWidth(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerHeight(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerWrapX(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerWrapY(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerOffsetX(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerOffsetY(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerScrollX(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerScrollY(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerTileWidth(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerTileHeight(MapObject*, int32_t);
// The tile expressions take layer index, x and y; a missing layer or cell reads as -1.
int32_t KESP_STDCALL expLayerTilesetX(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerTilesetY(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerTile(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerCount(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerTileId(MapObject*, int32_t);
// Takes a layer index like the size expressions, but a missing layer reads as -1, as it does for
// expLayerCollTileset.
int32_t KESP_STDCALL expLayerTileset(MapObject*, int32_t);
int32_t KESP_STDCALL expLayerCollTileset(MapObject*, int32_t);
int32_t KESP_STDCALL expCurrentLayer(MapObject*, int32_t);

// sub_layer_routines.cpp: sub-layers
int32_t KESP_STDCALL actAddSmallSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillSubLayerAtCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddSubLayerWithSizeAndDefault(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetSubLayerValue(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddMediumSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddLargeSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddSmallSubLayerWithDefault(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddSubLayerWithSize(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetSubLayerFloatValue(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillSubLayerFloat(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actClearSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actLinkAnimationSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actLinkTilesetSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillSubLayerAtCursorFloat(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actRandomizeSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actLinkFrameOffsetSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteAllSubLayers(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteSubLayer(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL expSubLayerByteVal(MapObject*, int32_t);
int32_t KESP_STDCALL expSubLayerIntVal(MapObject*, int32_t);
int32_t KESP_STDCALL expSubLayerFloatVal(MapObject*, int32_t);
int32_t KESP_STDCALL expSubLayerCount(MapObject*, int32_t);
int32_t KESP_STDCALL expSubLayerCellSize(MapObject*, int32_t);

// cursor_routines.cpp: the tile cursor
int32_t KESP_STDCALL actSetCursorFillPattern(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSelectTilesetRange(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actResizeCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actMoveCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSelectTilesetTile(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actMaximizeCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSelectWithCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL expCursorX(MapObject*, int32_t);
int32_t KESP_STDCALL expCursorY(MapObject*, int32_t);
int32_t KESP_STDCALL expCursorWidth(MapObject*, int32_t);
int32_t KESP_STDCALL expCursorHeight(MapObject*, int32_t);

// placement_routines.cpp: pattern placement and paste
int32_t KESP_STDCALL actClearTilesAtCursor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actFillLayerAreaWithMethod(MapObject*, int32_t, int32_t);
// Stamps at the cursor's own position, and redraws only when placeTiles reports success.
int32_t KESP_STDCALL actPlaceTilesAtCursor(MapObject*, int32_t, int32_t);
// Stamps the cursor's selection at the given x and y; the cursor itself does not move.
int32_t KESP_STDCALL actPlaceTilesAt(MapObject*, int32_t, int32_t);
// Does not paste without a current layer that has cells, but marks the map for redrawing in any
// case.
int32_t KESP_STDCALL actPasteLayerTiles(MapObject*, int32_t, int32_t);

// tileset_routines.cpp: tilesets
int32_t KESP_STDCALL actAssignTilesetPath(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actAddTileset(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetTilesetTransparentColor(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetCurrentTileset(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSwapTilesets(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteTileset(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteAllTilesets(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL expTilesetWidth(MapObject*, int32_t);
int32_t KESP_STDCALL expTilesetHeight(MapObject*, int32_t);
int32_t KESP_STDCALL expTilesetCount(MapObject*, int32_t);
int32_t KESP_STDCALL expTilesetAbsPath(MapObject*, int32_t);
int32_t KESP_STDCALL expCurrentTileset(MapObject*, int32_t);

// property_routines.cpp: map properties
int32_t KESP_STDCALL actSetMapPropertyInt(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetMapPropertyFloat(MapObject*, int32_t, int32_t);
// Takes the name and then the text, both fetched from the host.
int32_t KESP_STDCALL actSetMapPropertyText(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteMapProperty(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDeleteAllMapProperties(MapObject*, int32_t, int32_t);
// Raises the On map property trigger while it runs; expMapIterProp has a name to return only
// during that time.
int32_t KESP_STDCALL actIterateMapProperties(MapObject*, int32_t, int32_t);
// The three typed reads take a property name and convert from whatever kind is stored. A missing
// name gives 0 here, 0.0 from expMapFloatProp and an empty text from expMapStrProp.
int32_t KESP_STDCALL expMapIntProp(MapObject*, int32_t);
int32_t KESP_STDCALL expMapFloatProp(MapObject*, int32_t);
int32_t KESP_STDCALL expMapStrProp(MapObject*, int32_t);
int32_t KESP_STDCALL expMapIterProp(MapObject*, int32_t);

// viewport_routines.cpp: the viewport link
int32_t KESP_STDCALL actAttachViewport(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actDetachViewport(MapObject*, int32_t, int32_t);

// file_routines.cpp: saving and loading map files
int32_t KESP_STDCALL actLoadMap(MapObject*, int32_t, int32_t);
// Uses the compression level, block options and path settings held by the map at the time of the
// call, so they have to be set beforehand.
int32_t KESP_STDCALL actSaveMap(MapObject*, int32_t, int32_t);

// settings_routines.cpp: map file settings
int32_t KESP_STDCALL actSetCompressionLevel(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetBlockOptions(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetTilesetOrigin(MapObject*, int32_t, int32_t);
int32_t KESP_STDCALL actSetTilesetUserPath(MapObject*, int32_t, int32_t);

// image_routines.cpp: tileset images and tile transfer
int32_t KESP_STDCALL actSetTilesetImageFromFile(MapObject*, int32_t, int32_t);
// Needs a current tileset, as does actSetTilesetImageFromFile; without one the call does nothing.
int32_t KESP_STDCALL actSetTilesetImageFromSurface(MapObject*, int32_t, int32_t);
// Takes a Surface object and an image index. The layer is the source, so the map is not marked for
// redrawing.
int32_t KESP_STDCALL actCopyLayerTilesToSurface(MapObject*, int32_t, int32_t);
// Same parameters in the other direction: the current layer is written, and the map is marked for
// redrawing.
int32_t KESP_STDCALL actPasteLayerTilesFromSurface(MapObject*, int32_t, int32_t);
// Appends one tileset per image of the Surface object, or none if memory runs out, and puts the
// earlier tileset selection back at the end.
int32_t KESP_STDCALL actAddTilesetsFromSurface(MapObject*, int32_t, int32_t);

}  // namespace kesp::routines
