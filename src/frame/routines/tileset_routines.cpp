// Tilesets: adding, removing, reordering, selecting and describing them.
#include "frame/host_graphics_values.h"
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "images/tileset_images.h"
#include "model/tileset_list.h"

namespace kesp::routines {
namespace {

const uint16_t* utf16Param(int32_t value) {
    return reinterpret_cast<const uint16_t*>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
}

// The tileset named by the expression's first parameter, or null.
const Tileset* tilesetParam(MapObject* map, int32_t token) {
    ExpressionParams params(map, token);
    return arrayAt(*map->tilesets, params.nextIndex());
}

}  // namespace

KESP_ACTION(actAssignTilesetPath) {
    (void)param2;
    if (!map->currentTileset) return 0;
    HostText path;
    convertHostText(utf16Param(param1), path);
    assignTilesetPath(*map->currentTileset, path.text);
    return 0;
}

KESP_ACTION(actAddTileset) {
    (void)param1;
    (void)param2;
    Tileset* added = appendTileset(*map->tilesets, map->currentTileset, hostWindowValue(map));
    if (added) map->currentTileset = added;
    return 0;
}

KESP_ACTION(actSetTilesetTransparentColor) {
    (void)param2;
    Tileset* tileset = map->currentTileset;
    if (!tileset) return 0;
    tileset->transparentColor = static_cast<uint32_t>(param1);
    if (tileset->image) kespSurfaceSetTransparentColor(tileset->image, tileset->transparentColor);
    markRedraw(map);
    return 0;
}

KESP_ACTION(actSetCurrentTileset) {
    (void)param1;
    (void)param2;
    setCurrentTileset(*map->tilesets, map->currentTileset,
                      static_cast<uint32_t>(nextIntParam(map)));
    return 0;
}

KESP_ACTION(actSwapTilesets) {
    (void)param1;
    (void)param2;
    const auto a = static_cast<uint32_t>(nextIntParam(map));
    const auto b = static_cast<uint32_t>(nextIntParam(map));
    if (swapTilesets(*map->tilesets, a, b)) markRedraw(map);
    return 0;
}

KESP_ACTION(actDeleteTileset) {
    (void)param2;
    if (deleteTileset(*map->tilesets, map->currentTileset, static_cast<uint32_t>(param1)))
        markRedraw(map);
    return 0;
}

KESP_ACTION(actDeleteAllTilesets) {
    (void)param1;
    (void)param2;
    deleteAllTilesets(*map->tilesets, map->currentTileset);
    return 0;
}

KESP_EXPRESSION(expTilesetWidth) {
    const Tileset* tileset = tilesetParam(map, token);
    return tileset ? tilesetImageSize(*tileset).width : 0;
}

KESP_EXPRESSION(expTilesetHeight) {
    const Tileset* tileset = tilesetParam(map, token);
    return tileset ? tilesetImageSize(*tileset).height : 0;
}

KESP_EXPRESSION(expTilesetCount) {
    (void)token;
    return static_cast<int32_t>(arrayCount(*map->tilesets));
}

KESP_EXPRESSION(expTilesetAbsPath) {
    const Tileset* tileset = tilesetParam(map, token);
    return textResult(map, tileset && tilesetHasValidImage(*tileset) ? tileset->path : "");
}

KESP_EXPRESSION(expCurrentTileset) {
    (void)token;
    return static_cast<int32_t>(currentTilesetPosition(*map->tilesets, map->currentTileset));
}

}  // namespace kesp::routines
