// The tile cursor's actions and expressions. None of them sets the redraw flag.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "model/cursor_ops.h"

namespace kesp::routines {

KESP_ACTION(actSetCursorFillPattern) {
    setFillPattern(map->cursor, param1, param2);
    return 0;
}

KESP_ACTION(actSelectTilesetRange) {
    const int32_t left = nextIntParam(map);
    const int32_t top = nextIntParam(map);
    const int32_t right = nextIntParam(map);
    const int32_t bottom = nextIntParam(map);
    (void)param1;
    (void)param2;
    selectTilesetRange(map->cursor, left, top, right, bottom);
    return 0;
}

KESP_ACTION(actResizeCursor) {
    resizeCursor(map->cursor, param1, param2);
    return 0;
}

KESP_ACTION(actMoveCursor) {
    moveCursor(map->cursor, param1, param2);
    return 0;
}

KESP_ACTION(actSelectTilesetTile) {
    selectTilesetTile(map->cursor, param1, param2);
    return 0;
}

KESP_ACTION(actMaximizeCursor) {
    (void)param1;
    (void)param2;
    if (map->currentLayer) maximizeCursor(map->cursor, *map->currentLayer);
    return 0;
}

KESP_ACTION(actSelectWithCursor) {
    const int32_t x1 = nextIntParam(map);
    const int32_t y1 = nextIntParam(map);
    const int32_t x2 = nextIntParam(map);
    const int32_t y2 = nextIntParam(map);
    (void)param1;
    (void)param2;
    selectWithCursor(map->cursor, x1, y1, x2, y2);
    return 0;
}

KESP_EXPRESSION(expCursorX) {
    (void)token;
    return map->cursor.x;
}
KESP_EXPRESSION(expCursorY) {
    (void)token;
    return map->cursor.y;
}
KESP_EXPRESSION(expCursorWidth) {
    (void)token;
    return map->cursor.width;
}
KESP_EXPRESSION(expCursorHeight) {
    (void)token;
    return map->cursor.height;
}

}  // namespace kesp::routines
