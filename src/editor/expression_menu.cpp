// The expression menu, grouped like the action menu.
#include "editor/menu_step.h"
#include "editor/menu_trees.h"
#include "frame/declarations/ace_ids.h"
#include "frame/host_arrays.h"

namespace kesp {
namespace {

// Ids step by ten: expression 0 gets kExpressionMenuBase itself, expression 4 gets the base plus
// 40. Texts may therefore repeat: the "Width" under "Tilesets" and the one under "Size" are
// different items.
constexpr MenuStep e(expression::Id expression, const char* text) {
    return menuItem(kExpressionMenuBase, expression, text);
}

// The order of the steps makes the nesting: open() starts a sub-menu inside the innermost one
// still open, and close() returns to its parent. "Size" thus sits in "Layers", and its items are
// in the third menu counting the root, well within kMaxMenuDepth. Texts must not be empty or start
// with "~": the copy made for the host fails on an empty text and turns a "~" text into a disabled
// heading.
constexpr MenuStep kExpressionMenu[] = {
    separator(),
    open("Tilesets"),
        e(expression::kTilesetCount, "Count"),
        e(expression::kCurrentTileset, "Current index"),
        separator(),
        e(expression::kTilesetWidth, "Width"),
        e(expression::kTilesetHeight, "Height"),
        separator(),
        e(expression::kTilesetAbsPath, "Absolute path"),
    close(),
    open("Layers"),
        e(expression::kLayerCount, "Count"),
        e(expression::kCurrentLayer, "Current index"),
        separator(),
        open("Size"),
            e(expression::kLayerWidth, "Width"),
            e(expression::kLayerHeight, "Height"),
        close(),
        open("Tile size"),
            e(expression::kLayerTileWidth, "Width"),
            e(expression::kLayerTileHeight, "Height"),
        close(),
        e(expression::kLayerTileset, "Tileset"),
        e(expression::kLayerCollTileset, "Collision tileset"),
        separator(),
        open("Offset"),
            e(expression::kLayerOffsetX, "X"),
            e(expression::kLayerOffsetY, "Y"),
        close(),
        open("Scroll speed"),
            e(expression::kLayerScrollX, "X"),
            e(expression::kLayerScrollY, "Y"),
        close(),
        open("Wrapping"),
            e(expression::kLayerWrapX, "X"),
            e(expression::kLayerWrapY, "Y"),
        close(),
        separator(),
        open("Tile at position..."),
            e(expression::kLayerTilesetX, "Tileset X"),
            e(expression::kLayerTilesetY, "Tileset Y"),
            separator(),
            e(expression::kLayerTileId, "Tileset ID"),
            e(expression::kLayerTile, "Compound value"),
        close(),
        separator(),
        open("Sub-layers"),
            e(expression::kSubLayerCount, "Count"),
            separator(),
            e(expression::kSubLayerCellSize, "Cell size"),
            separator(),
            e(expression::kSubLayerIntVal, "Integer at position"),
            e(expression::kSubLayerFloatVal, "Float at position"),
        close(),
    close(),
    open("Properties"),
        e(expression::kMapIterProp, "Iterated property"),
        separator(),
        e(expression::kMapIntProp, "Integer value"),
        e(expression::kMapFloatProp, "Float value"),
        e(expression::kMapStrProp, "String value"),
    close(),
    open("Tile cursor"),
        e(expression::kCursorX, "X"),
        e(expression::kCursorY, "Y"),
        e(expression::kCursorWidth, "Width"),
        e(expression::kCursorHeight, "Height"),
    close(),
    separator(),
};

}  // namespace

// Replays the whole table on each call and gives a new tree, or null if a step failed. The caller
// must destroy it, as menuForHost does after copying.
platform::MenuHandle buildExpressionMenu() { return buildMenu(kExpressionMenu); }

}  // namespace kesp
