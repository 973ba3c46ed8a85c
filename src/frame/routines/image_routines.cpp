// Tileset images from files and Surface objects, and tile transfer with Surface images.
#include "frame/host_graphics_values.h"
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "images/surface_object.h"
#include "images/tile_transfer.h"
#include "images/tileset_images.h"
#include "model/tileset_list.h"

namespace kesp::routines {
namespace {

// The unsigned steps keep an address whose top bit is set: the int32_t -2147483648 becomes
// 0x80000000 and is not sign-extended where pointers are wider than 32 bits.
void* pointerParam(int32_t value) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

// The image a transfer works with, after the checks both transfers share; null to stop.
Surface* transferImage(MapObject* map, void* surfaceObject, int32_t index) {
    // Both transfers dereference map->currentLayer as soon as they get an image back, so the null
    // check here covers them too.
    const Layer* layer = map->currentLayer;
    if (!layer || layer->width == 0 || layer->height == 0 || !layer->tiles) return nullptr;
    if (!isSurfaceObject(surfaceObject)) return nullptr;
    return surfaceObjectValidImage(surfaceObject, index);
}

}  // namespace

int32_t KESP_STDCALL actSetTilesetImageFromFile(MapObject* map, int32_t param1, int32_t) {
    if (!map->currentTileset) return 0;
    const auto* path = static_cast<const uint16_t*>(pointerParam(param1));
    HostText stored;
    convertHostText(path, stored);
    // The loader gets the host's 16-bit path and its converted form; results other than kSet leave
    // the map unmarked for redrawing.
    if (setTilesetImageFromFile(*map->currentTileset, path, stored.text, hostImageFilter(map),
                                map->displayDepth) == ImageResult::kSet)
        markRedraw(map);
    return 0;
}

// param1 carries the Surface object's address, param2 the index of the image in it.
int32_t KESP_STDCALL actSetTilesetImageFromSurface(MapObject* map, int32_t param1, int32_t param2) {
    if (!map->currentTileset) return 0;
    if (setTilesetImageFromSurfaceObject(*map->currentTileset, pointerParam(param1), param2,
                                         map->displayDepth) == ImageResult::kSet)
        markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actCopyLayerTilesToSurface(MapObject* map, int32_t param1, int32_t param2) {
    void* surfaceObject = pointerParam(param1);
    Surface* image = transferImage(map, surfaceObject, param2);
    if (!image) return 0;
    copyTilesToImage(*map->currentLayer, map->cursor, image);
    // The object needs a display update only when the image written is its current one: filling
    // image 2 while image 0 is current asks for none.
    if (param2 == surfaceObjectCurrentImage(surfaceObject))
        requestSurfaceObjectDisplayUpdate(surfaceObject);
    return 0;
}

int32_t KESP_STDCALL actPasteLayerTilesFromSurface(MapObject* map, int32_t param1, int32_t param2) {
    Surface* image = transferImage(map, pointerParam(param1), param2);
    if (!image) return 0;
    pasteTilesFromImage(*map->currentLayer, map->cursor, image);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actAddTilesetsFromSurface(MapObject* map, int32_t, int32_t) {
    void* surfaceObject = nextPointerParam(map);
    TilesetList& list = *map->tilesets;
    // Kept as a position because the loop moves currentTileset to each tileset it adds. Additions
    // and their removal happen at the end of the list, so earlier positions stay put.
    const uint32_t remembered = currentTilesetPosition(list, map->currentTileset);
    if (!isSurfaceObject(surfaceObject)) return 0;
    const uint32_t before = arrayCount(list);
    for (int32_t i = 0; i < surfaceObjectImageCount(surfaceObject); ++i) {
        Tileset* added = appendTileset(list, map->currentTileset, hostWindowValue(map));
        if (added) map->currentTileset = added;
        // Other failures keep the tileset, so image i still matches position before + i. With 2
        // tilesets at the start, running out of memory while setting the third image leaves 5, and
        // positions 4, 3 and 2 are deleted.
        if (!added || setTilesetImageFromSurfaceObject(*added, surfaceObject, i, map->displayDepth) ==
                          ImageResult::kOutOfMemory) {
            // A tileset for every image, or none: those added so far go again.
            while (arrayCount(list) > before)
                deleteTileset(list, map->currentTileset, arrayCount(list) - 1, releaseTilesetImage);
            break;
        }
    }
    setCurrentTileset(list, map->currentTileset, remembered);
    markRedraw(map);
    return 0;
}

}  // namespace kesp::routines
