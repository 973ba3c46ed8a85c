// The expression menu, grouped like the action menu.
#include "editor/menu_step.h"
#include "editor/menu_trees.h"
#include "frame/host_arrays.h"

namespace kesp {
namespace {

constexpr MenuStep e(int expression, const char* text) {
    return menuItem(kExpressionMenuBase, expression, text);
}

constexpr MenuStep kExpressionMenu[] = {
    separator(),
    open("Tilesets"),
        e(16, "Count"),
        e(35, "Current index"),
        separator(),
        e(0, "Width"),
        e(1, "Height"),
        separator(),
        e(18, "Absolute path"),
    close(),
    open("Layers"),
        e(15, "Count"),
        e(34, "Current index"),
        separator(),
        open("Size"),
            e(2, "Width"),
            e(3, "Height"),
        close(),
        open("Tile size"),
            e(10, "Width"),
            e(11, "Height"),
        close(),
        e(32, "Tileset"),
        e(33, "Collision tileset"),
        separator(),
        open("Offset"),
            e(6, "X"),
            e(7, "Y"),
        close(),
        open("Scroll speed"),
            e(8, "X"),
            e(9, "Y"),
        close(),
        open("Wrapping"),
            e(4, "X"),
            e(5, "Y"),
        close(),
        separator(),
        open("Tile at position..."),
            e(12, "Tileset X"),
            e(13, "Tileset Y"),
            separator(),
            e(17, "Tileset ID"),
            e(14, "Compound value"),
        close(),
        separator(),
        open("Sub-layers"),
            e(26, "Count"),
            separator(),
            e(27, "Cell size"),
            separator(),
            e(24, "Integer at position"),
            e(25, "Float at position"),
        close(),
    close(),
    open("Properties"),
        e(22, "Iterated property"),
        separator(),
        e(19, "Integer value"),
        e(20, "Float value"),
        e(21, "String value"),
    close(),
    open("Tile cursor"),
        e(28, "X"),
        e(29, "Y"),
        e(30, "Width"),
        e(31, "Height"),
    close(),
    separator(),
};

}  // namespace

platform::MenuHandle buildExpressionMenu() { return buildMenu(kExpressionMenu); }

}  // namespace kesp
