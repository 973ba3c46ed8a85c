// The tile cursor's actions and expressions. None of them sets the redraw flag.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/cursor_ops.h"

namespace kesp::routines {

int32_t KESP_STDCALL actSetCursorFillPattern(MapObject* map, int32_t param1, int32_t param2) {
    setFillPattern(map->cursor, param1, param2);
    return 0;
}

// Each fetch moves the host on to its next parameter, so the four reads must stay in this order.
// Separate locals guarantee it, as C++ leaves the evaluation order of function arguments
// unspecified.
int32_t KESP_STDCALL actSelectTilesetRange(MapObject* map, int32_t, int32_t) {
    const int32_t left = nextIntParam(map);
    const int32_t top = nextIntParam(map);
    const int32_t right = nextIntParam(map);
    const int32_t bottom = nextIntParam(map);
    selectTilesetRange(map->cursor, left, top, right, bottom);
    return 0;
}

int32_t KESP_STDCALL actResizeCursor(MapObject* map, int32_t param1, int32_t param2) {
    resizeCursor(map->cursor, param1, param2);
    return 0;
}

int32_t KESP_STDCALL actMoveCursor(MapObject* map, int32_t param1, int32_t param2) {
    moveCursor(map->cursor, param1, param2);
    return 0;
}

int32_t KESP_STDCALL actSelectTilesetTile(MapObject* map, int32_t param1, int32_t param2) {
    selectTilesetTile(map->cursor, param1, param2);
    return 0;
}

int32_t KESP_STDCALL actMaximizeCursor(MapObject* map, int32_t, int32_t) {
    // Without a current layer there is nothing to take a size from, and the cursor stays as it
    // was.
    if (map->currentLayer) maximizeCursor(map->cursor, *map->currentLayer);
    return 0;
}

// Reads its corners one statement at a time, in the order x1, y1, x2, y2, for the same reason as
// actSelectTilesetRange.
int32_t KESP_STDCALL actSelectWithCursor(MapObject* map, int32_t, int32_t) {
    const int32_t x1 = nextIntParam(map);
    const int32_t y1 = nextIntParam(map);
    const int32_t x2 = nextIntParam(map);
    const int32_t y2 = nextIntParam(map);
    selectWithCursor(map->cursor, x1, y1, x2, y2);
    return 0;
}

// The cursor expressions return plain integers, so they leave the float and text bits of
// headerFlags alone and need no token, having no parameters to fetch.
int32_t KESP_STDCALL expCursorX(MapObject* map, int32_t) {
    return map->cursor.x;
}
int32_t KESP_STDCALL expCursorY(MapObject* map, int32_t) {
    return map->cursor.y;
}
int32_t KESP_STDCALL expCursorWidth(MapObject* map, int32_t) {
    return map->cursor.width;
}
int32_t KESP_STDCALL expCursorHeight(MapObject* map, int32_t) {
    return map->cursor.height;
}

}  // namespace kesp::routines
