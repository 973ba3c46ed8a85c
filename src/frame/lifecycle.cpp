// Creating, running and destroying a map object instance.
#include <cstring>

#include "editor/edit_data.h"
#include "frame/host_services.h"
#include "frame/map_object.h"
#include "frame/viewport_accessors.h"
#include "frame/viewport_list.h"
#include "images/host_graphics.h"
#include "model/layer_list.h"
#include "model/property_map.h"
#include "model/tileset_list.h"

namespace kesp {
namespace {

constexpr int32_t kHostInfoAppPath = 3;
constexpr int8_t kDefaultCompressionLevel = 6;

uint32_t firstRunHeaderValue(const MapObject* map) {
    uint32_t value;
    std::memcpy(&value, map->runHeader, sizeof value);
    return value;
}

void resetCursor(TileCursor& c) {
    c.x = 0;
    c.y = 0;
    c.width = 1;
    c.height = 1;
    c.selLeft = c.selTop = c.selRight = c.selBottom = 0;
    c.patternX = c.patternY = 0;
}

void appendDefaultTilesets(TilesetList& list, uint32_t count) {
    Tileset fresh{};
    fresh.transparentColor = kDefaultTransparentColor;
    for (uint32_t i = 0; i < count; ++i) arrayAppend(list, fresh);
}

}  // namespace
}  // namespace kesp

using namespace kesp;

KESP_EXPORT int32_t KESP_STDCALL GetRunObjectDataSize(void*, void*) {
    return sizeof(MapObject);
}

KESP_EXPORT int32_t KESP_STDCALL CreateRunObject(MapObject* map, const EditData* edit, void*) {
    map->exprFetch = new ExpressionFetchState{map, fetchFirstExpressionParam};
    map->getLayerCount = accessLayerCount;
    map->getLayer = accessLayer;
    map->getSubLayerCount = accessSubLayerCount;
    map->getSubLayer = accessSubLayer;
    map->viewports = createViewportList();
    map->redraw = 0;
    // Set before anything can fail, so that a later destroy never follows stale pointers.
    map->layers = nullptr;
    map->tilesets = nullptr;
    map->mapProperties = nullptr;
    map->currentLayer = nullptr;
    map->currentTileset = nullptr;
    map->iteratedPropertyName = nullptr;

    Surface* window = kespWindowSurface(firstRunHeaderValue(map), 0);
    if (!window) return 1;
    map->displayDepth = kespSurfaceDepth(window);

    map->layers = createLayerList();
    map->tilesets = createTilesetList();
    map->mapProperties = createPropertyMap();

    const uint32_t tilesetCount = tilesetCountOf(*edit);
    appendDefaultTilesets(*map->tilesets, tilesetCount);
    if (tilesetCount > 0) map->currentTileset = map->tilesets->first;

    map->defaultTileWidth = readU16(edit->defaultTileWidth);
    map->defaultTileHeight = edit->defaultTileHeight;
    map->blockOptions = blockOptionsOf(*edit);
    map->compressionLevel = kDefaultCompressionLevel;
    map->tilesetOrigin = edit->tilesetOrigin;
    map->userPath[0] = '\0';
    requestHostInformation(map, kHostInfoAppPath, map->appPath);
    resetCursor(map->cursor);
    return 0;
}

KESP_EXPORT int32_t KESP_STDCALL DestroyRunObject(MapObject* map, int32_t) {
    destroyViewportList(map->viewports);
    destroyLayerList(map->layers);
    destroyTilesetList(map->tilesets);
    destroyPropertyMap(map->mapProperties);
    delete map->exprFetch;
    return 0;
}

KESP_EXPORT int32_t KESP_STDCALL HandleRunObject(MapObject* map) {
    map->redraw = 0;
    return 0;
}

KESP_EXPORT int32_t KESP_STDCALL DisplayRunObject(MapObject*) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL PauseRunObject(MapObject*) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL ContinueRunObject(MapObject*) { return 0; }
KESP_EXPORT void KESP_STDCALL StartApp(void*, void*) {}
KESP_EXPORT void KESP_STDCALL EndApp(void*, void*) {}
KESP_EXPORT void KESP_STDCALL StartFrame(void*, int32_t, int32_t) {}
KESP_EXPORT void KESP_STDCALL EndFrame(void*, int32_t, int32_t) {}

KESP_EXPORT const uint16_t* KESP_STDCALL GetDebugTree(MapObject*) {
    static const uint16_t kNoItems[] = {0xFFFF};
    return kNoItems;
}
KESP_EXPORT void KESP_STDCALL GetDebugItem(void*, void*, int32_t) {}
KESP_EXPORT void KESP_STDCALL EditDebugItem(void*, int32_t) {}
