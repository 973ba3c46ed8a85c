// Creating, running and destroying a map object instance.
#include "frame/edit_data.h"
#include "frame/host_graphics_values.h"
#include "frame/host_services.h"
#include "frame/map_object.h"
#include "frame/viewport_accessors.h"
#include "frame/viewport_list.h"
#include "images/host_graphics.h"
#include "images/tileset_images.h"
#include "mapfile/kesp_ostream.h"
#include "model/layer_list.h"
#include "model/plain_object.h"
#include "model/property_map.h"
#include "model/tileset_list.h"

namespace kesp {
namespace {

constexpr int32_t kHostInfoAppPath = 3;

// Puts a 1 x 1 cursor at the origin with selection and pattern at zero; the record arrives
// uncleared, so each field needs a value.
void resetCursor(TileCursor& c) {
    c.x = 0;
    c.y = 0;
    c.width = 1;
    c.height = 1;
    c.selLeft = c.selTop = c.selRight = c.selBottom = 0;
    c.patternX = c.patternY = 0;
}

// One tileset per image slot, all appended before any takes its image from the bank. False
// when memory ran out.
bool createSlotTilesets(MapObject* map, const EditData& edit, Surface* window,
                        Surface* lockSurface) {
    // Capped at the sixteen slots, so a stored count of 31 still reads only imageIds[0] to
    // imageIds[15].
    const uint32_t count = imageSlotsInUse(edit);
    for (uint32_t i = 0; i < count; ++i)
        if (!appendTileset(*map->tilesets, map->currentTileset, 0)) return false;
    const uint32_t windowValue = kespWindowSurfaceValue(window);
    // Only running out of memory stops the loop. After any other result the tileset stays in the
    // list and creation goes on, so list positions keep matching the image slots.
    for (uint32_t i = 0; i < arrayCount(*map->tilesets); ++i)
        if (setTilesetImageFromBank(map->tilesets->first[i], hostApplicationValue(map),
                                    readU16(edit.imageIds[i]), lockSurface, map->displayDepth,
                                    windowValue) == ImageResult::kOutOfMemory)
            return false;
    setCurrentTileset(*map->tilesets, map->currentTileset, 0);
    return true;
}

// Frees everything the instance owns; each pointer may be null.
void releaseInstance(MapObject* map) {
    destroyViewportList(map->viewports);
    destroyLayerList(map->layers);
    destroyTilesetList(map->tilesets, releaseTilesetImage);
    destroyPropertyMap(map->mapProperties);
    deletePlain(map->exprFetch);
}

// A creation that ran out of memory keeps nothing: whether or not the host destroys the
// record afterwards, nothing is freed twice and nothing stays allocated.
int32_t refuseCreation(MapObject* map) {
    // The pointers are cleared after the release, because DestroyRunObject runs the same release
    // again if the host still calls it. The returned 1 becomes the result of CreateRunObject.
    releaseInstance(map);
    map->exprFetch = nullptr;
    map->viewports = nullptr;
    map->layers = nullptr;
    map->tilesets = nullptr;
    map->mapProperties = nullptr;
    map->currentTileset = nullptr;
    return 1;
}

}  // namespace
}  // namespace kesp

using namespace kesp;

// The host allocates this many bytes per instance, 992 as asserted beside MapObject.
KESP_EXPORT int32_t KESP_STDCALL GetRunObjectDataSize(void*, void*) {
    return sizeof(MapObject);
}

// Fills a record whose memory the host supplies uncleared, and returns 0 on success or 1 on
// refusal. Pointers come first, then the window and its depth, then the lists, then the slot
// tilesets, and last the plain settings copied from the edit data.
KESP_EXPORT int32_t KESP_STDCALL CreateRunObject(MapObject* map, const EditData* edit, void*) {
    map->exprFetch = newPlain<ExpressionFetchState>(map, fetchFirstExpressionParam);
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
    // Both allocations are checked only here, once the other pointers are null, since
    // refuseCreation releases through all of them.
    if (!map->exprFetch || !map->viewports) return refuseCreation(map);

    Surface* window = hostWindowSurface(map);
    if (!window) return 1;
    // Has to precede createSlotTilesets, which passes this depth on with each bank image.
    map->displayDepth = kespSurfaceDepth(window);

    map->layers = createLayerList();
    map->tilesets = createTilesetList();
    map->mapProperties = createPropertyMap();
    if (!map->layers || !map->tilesets || !map->mapProperties) return refuseCreation(map);

    // One surface serves all the bank locks. It is constructed and destructed by explicit library
    // calls, so each return below this point has to destruct it first.
    Surface lockSurface;
    kespSurfaceConstruct(&lockSurface);
    if (!createSlotTilesets(map, *edit, window, &lockSurface)) {
        kespSurfaceDestruct(&lockSurface);
        return refuseCreation(map);
    }

    map->defaultTileWidth = readU16(edit->defaultTileWidth);
    map->defaultTileHeight = edit->defaultTileHeight;
    // The flags byte carries two values: 0x63 means three tilesets in the low five bits and block
    // options 3 in the top three.
    map->blockOptions = blockOptionsOf(*edit);
    map->compressionLevel = kDefaultCompressionLevel;
    map->tilesetOrigin = edit->tilesetOrigin;
    map->userPath[0] = '\0';
    // The record's own appPath serves as the buffer, so the path needs no separate release.
    requestHostInformation(map, kHostInfoAppPath, map->appPath);
    resetCursor(map->cursor);
    kespSurfaceDestruct(&lockSurface);
    return 0;
}

// Frees what the instance owns but not the record itself, which belongs to the host. currentLayer
// and currentTileset are not released separately.
KESP_EXPORT int32_t KESP_STDCALL DestroyRunObject(MapObject* map, int32_t) {
    releaseInstance(map);
    return 0;
}

// Ends the period in which a markRedraw call is visible, so viewports have to look at the flag
// before this runs.
KESP_EXPORT int32_t KESP_STDCALL HandleRunObject(MapObject* map) {
    map->redraw = 0;
    return 0;
}

// Draws nothing itself; viewport objects read the record and its accessors instead.
KESP_EXPORT int32_t KESP_STDCALL DisplayRunObject(MapObject*) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL PauseRunObject(MapObject*) { return 0; }
KESP_EXPORT int32_t KESP_STDCALL ContinueRunObject(MapObject*) { return 0; }
KESP_EXPORT void KESP_STDCALL StartApp(void*, void*) {}
KESP_EXPORT void KESP_STDCALL EndApp(void*, void*) {}
KESP_EXPORT void KESP_STDCALL StartFrame(void*, int32_t, int32_t) {}
KESP_EXPORT void KESP_STDCALL EndFrame(void*, int32_t, int32_t) {}

KESP_EXPORT const uint16_t* KESP_STDCALL GetDebugTree(MapObject*) {
    // Static, so the returned pointer stays valid after the call.
    static const uint16_t kNoItems[] = {0xFFFF};
    return kNoItems;
}
KESP_EXPORT void KESP_STDCALL GetDebugItem(void*, void*, int32_t) {}
KESP_EXPORT void KESP_STDCALL EditDebugItem(void*, int32_t) {}
