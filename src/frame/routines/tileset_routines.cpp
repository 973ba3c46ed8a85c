// Tilesets: adding, removing, reordering, selecting and describing them.
#include "frame/host_graphics_values.h"
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "images/tileset_images.h"
#include "model/tileset_list.h"

namespace kesp::routines {
namespace {

// The parameter carries a 32-bit address. Going through uint32_t first prevents sign extension
// where pointers are wider: 0x80001000 stays as it is instead of becoming 0xFFFFFFFF80001000.
const uint16_t* utf16Param(int32_t value) {
    return reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

// The tileset named by the expression's first parameter, or null.
[[gnu::always_inline]] inline const Tileset* tilesetParam(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    return arrayAt(*map->tilesets, params.nextIndex());
}

}  // namespace

int32_t KESP_STDCALL actAssignTilesetPath(MapObject* map, int32_t param1, int32_t) {
    if (!map->currentTileset) return 0;
    HostText path;
    convertHostText(utf16Param(param1), path);
    assignTilesetPath(*map->currentTileset, path.text);
    return 0;
}

int32_t KESP_STDCALL actAddTileset(MapObject* map, int32_t, int32_t) {
    Tileset* added = appendTileset(*map->tilesets, map->currentTileset, hostWindowValue(map));
    // A new tileset becomes the current one, so the actions that follow work on it. A null result
    // must not be assigned, or those actions would lose their target.
    if (added) map->currentTileset = added;
    return 0;
}

int32_t KESP_STDCALL actSetTilesetTransparentColor(MapObject* map, int32_t param1, int32_t) {
    Tileset* tileset = map->currentTileset;
    if (!tileset) return 0;
    // The colour is stored even without an image. A later load from a file applies this stored
    // colour, while loads from the image bank or a Surface object replace it with the source's
    // own.
    tileset->transparentColor = static_cast<uint32_t>(param1);
    if (tileset->image) kespSurfaceSetTransparentColor(tileset->image, tileset->transparentColor);
    markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actSetCurrentTileset(MapObject* map, int32_t, int32_t) {
    setCurrentTileset(*map->tilesets, map->currentTileset,
                      static_cast<uint32_t>(nextIntParam(map)));
    return 0;
}

int32_t KESP_STDCALL actSwapTilesets(MapObject* map, int32_t, int32_t) {
    // The two positions are taken in separate statements so that their order is fixed. The redraw
    // is marked only if swapTilesets reports a swap.
    const auto a = static_cast<uint32_t>(nextIntParam(map));
    const auto b = static_cast<uint32_t>(nextIntParam(map));
    if (swapTilesets(*map->tilesets, a, b)) markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actDeleteTileset(MapObject* map, int32_t param1, int32_t) {
    // releaseTilesetImage is passed in so that the list code can release surfaces through it: it
    // destructs the surface and then frees its storage.
    if (deleteTileset(*map->tilesets, map->currentTileset, static_cast<uint32_t>(param1), releaseTilesetImage))
        markRedraw(map);
    return 0;
}

int32_t KESP_STDCALL actDeleteAllTilesets(MapObject* map, int32_t, int32_t) {
    deleteAllTilesets(*map->tilesets, map->currentTileset, releaseTilesetImage);
    return 0;
}

int32_t KESP_STDCALL expTilesetWidth(MapObject* map, int32_t token) {
    const Tileset* tileset = tilesetParam(map, token);
    // The result is 0 for a missing tileset as well as for one whose image is absent or invalid.
    return tileset ? tilesetImageSize(*tileset).width : 0;
}

int32_t KESP_STDCALL expTilesetHeight(MapObject* map, int32_t token) {
    const Tileset* tileset = tilesetParam(map, token);
    return tileset ? tilesetImageSize(*tileset).height : 0;
}

int32_t KESP_STDCALL expTilesetCount(MapObject* map, int32_t) {
    return static_cast<int32_t>(arrayCount(*map->tilesets));
}

int32_t KESP_STDCALL expTilesetAbsPath(MapObject* map, int32_t token) {
    const Tileset* tileset = tilesetParam(map, token);
    // The path is given only while the tileset has a valid image. One whose path was assigned but
    // whose image is not loaded gives empty text, as does an index out of range.
    return textResult(map, tileset && tilesetHasValidImage(*tileset) ? tileset->path : "");
}

int32_t KESP_STDCALL expCurrentTileset(MapObject* map, int32_t) {
    return static_cast<int32_t>(currentTilesetPosition(*map->tilesets, map->currentTileset));
}

}  // namespace kesp::routines
