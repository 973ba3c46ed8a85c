#pragma once
// MapObject: the runtime record of one map object instance, in memory the host allocates.
// Viewport objects read it by position, so every field keeps its offset and width and the
// record is exactly 992 bytes. The host's header bytes and the fillers are never written;
// the record is never constructed or cleared as a whole.
#include <cstddef>
#include <cstdint>

#include "model/layer.h"
#include "model/property_map.h"
#include "model/record_array.h"
#include "model/tile_cursor.h"
#include "model/tileset.h"
#include "platform/calling_conventions.h"

namespace kesp {

struct MapObject;
struct ViewportList;
struct ExpressionFetchState;

// Host flags word bits that tell the kind of an expression's result.
constexpr uint16_t kFloatResultFlag = 0x4000;
constexpr uint16_t kTextResultFlag = 0x8000;

// Accessors a separately built viewport calls through the pointers stored in the record.
using GetLayerCountFn = uint32_t(KESP_CDECL*)(MapObject*);
using GetLayerFn = Layer*(KESP_CDECL*)(MapObject*, uint32_t);
using GetSubLayerCountFn = uint32_t(KESP_CDECL*)(Layer*);
using GetSubLayerFn = SubLayer*(KESP_CDECL*)(Layer*, uint32_t);

struct MapObject {
    uint8_t hostHeader0[8];
    void* runHeader;  // the host's run header: services at fixed positions
    uint8_t hostHeader12[112];
    uint16_t headerFlags;
    uint8_t hostHeader126[234];

    ExpressionFetchState* exprFetch;
    GetLayerCountFn getLayerCount;
    GetLayerFn getLayer;
    GetSubLayerCountFn getSubLayerCount;
    GetSubLayerFn getSubLayer;
    uint8_t reserved380[24];
    Layer* currentLayer;
    Tileset* currentTileset;
    RecordArray<Layer>* layers;
    RecordArray<Tileset>* tilesets;
    PropertyMap* mapProperties;
    ViewportList* viewports;
    uint8_t redraw;
    uint8_t filler429;
    uint16_t defaultTileWidth;
    uint16_t defaultTileHeight;
    uint8_t filler434[2];
    int32_t displayDepth;
    int8_t compressionLevel;
    uint8_t filler441[3];
    uint32_t blockOptions;
    uint32_t tilesetOrigin;
    char userPath[256];
    char appPath[256];
    const char* iteratedPropertyName;
    TileCursor cursor;
};

static_assert(offsetof(MapObject, runHeader) == 8);
static_assert(offsetof(MapObject, headerFlags) == 124);
static_assert(offsetof(MapObject, exprFetch) == 360);
static_assert(offsetof(MapObject, getLayerCount) == 364);
static_assert(offsetof(MapObject, getLayer) == 368);
static_assert(offsetof(MapObject, getSubLayerCount) == 372);
static_assert(offsetof(MapObject, getSubLayer) == 376);
static_assert(offsetof(MapObject, reserved380) == 380);
static_assert(offsetof(MapObject, currentLayer) == 404);
static_assert(offsetof(MapObject, currentTileset) == 408);
static_assert(offsetof(MapObject, layers) == 412);
static_assert(offsetof(MapObject, tilesets) == 416);
static_assert(offsetof(MapObject, mapProperties) == 420);
static_assert(offsetof(MapObject, viewports) == 424);
static_assert(offsetof(MapObject, redraw) == 428);
static_assert(offsetof(MapObject, defaultTileWidth) == 430);
static_assert(offsetof(MapObject, defaultTileHeight) == 432);
static_assert(offsetof(MapObject, displayDepth) == 436);
static_assert(offsetof(MapObject, compressionLevel) == 440);
static_assert(offsetof(MapObject, blockOptions) == 444);
static_assert(offsetof(MapObject, tilesetOrigin) == 448);
static_assert(offsetof(MapObject, userPath) == 452);
static_assert(offsetof(MapObject, appPath) == 708);
static_assert(offsetof(MapObject, iteratedPropertyName) == 964);
static_assert(offsetof(MapObject, cursor) == 968);
static_assert(offsetof(MapObject, cursor) + offsetof(TileCursor, patternY) == 989);
static_assert(sizeof(MapObject) == 992);
static_assert(sizeof(RecordArray<Layer>) == 12 && sizeof(RecordArray<Tileset>) == 12);

// Marks a change for the attached viewports until the next HandleRunObject.
inline void markRedraw(MapObject* map) { map->redraw = 1; }

}  // namespace kesp
