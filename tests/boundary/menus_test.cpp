// The three editor menus as the host receives them, read item by item through the menu seam.
#include <string>
#include <vector>

#include "platform/popup_menu.h"
#include "tests/host/library_binding.h"
#include "tests/host/menu_lines.h"

namespace kesp::test {
namespace {

// Flattens each editor menu into lines of text and compares them with a complete expected list.
// menuLines calls the named export, reads the menu into strings and destroys it; expectLines then
// compares position by position. In the lists, two spaces of indentation stand for one level of
// nesting, a trailing colon opens a submenu, "---" is a separator and the number after "=" is the
// item's id. The caller owns the menu an export returns, so each one obtained here must be
// destroyed once.
std::vector<std::string> menuLines(const char* exportName) {
    // The export's result is a plain 32-bit number, so it is widened to pointer size before it
    // becomes a handle.
    auto menu = reinterpret_cast<platform::MenuHandle>(
        static_cast<uintptr_t>(callExport(exportName, nullptr, nullptr, nullptr)));
    // ASSERT_NE cannot be used here because it returns without a value, and this function returns
    // a vector. The next line therefore leaves by hand, and expectLines then reports each expected
    // line against "(none)".
    EXPECT_NE(menu, nullptr);
    if (!menu) return {};
    // The full qualification is needed: an unqualified menuLines would find the function being
    // defined here, which takes an export name and hides the helper that takes a menu.
    std::vector<std::string> lines = kesp::test::menuLines(menu);
    // The lines are strings of their own, so the menu can go before they are returned.
    platform::destroyMenu(menu);
    return lines;
}

// Reports each differing line with its number instead of one failure for the whole list. An item
// that is missing or added shifts all lines after it, so the first reported number is the one to
// look at.
void expectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(i < actual.size() ? actual[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "item line " << i;
    }
}

// Ids belong to the items and not to their places: "Add layer" is 25290 and "Insert layer" right
// below it is 25730. An id is 25000 plus ten times the action number, so "Iterate", action 57, is
// 25570. Moving an item in the menu must not change its number.
TEST(Menus, ActionMenu) {
    // The four headings in angle brackets carry 25000, the same id as "Set tile size", and are
    // told apart from it by being disabled.
    expectLines(menuLines("GetActionMenu"), {
        "---",
        "Attach viewport = 25110",
        "Detach viewport = 25310",
        "---",
        "<Map> = 25000 [disabled]",
        "Input / Output:",
        "  Load from file = 25210",
        "  Save to file = 25220",
        "  ---",
        "  Set compression level = 25260",
        "  Set block options = 25400",
        "  ---",
        "  Set tileset origin = 25500",
        "  Set tileset user path = 25510",
        "Tilesets:",
        "  Add tileset = 25120",
        "  Add tilesets from Surface = 25250",
        "  ---",
        "  Swap two tilesets = 25340",
        "  ---",
        "  Delete tileset = 25410",
        "  Delete all tilesets = 25430",
        "  ---",
        "  Set current tileset = 25300",
        "Layers:",
        "  Add layer = 25290",
        "  Insert layer = 25730",
        "  ---",
        "  Delete layer = 25420",
        "  Delete all layers = 25440",
        "  ---",
        "  Set current layer = 25080",
        "Properties:",
        "  Set integer = 25520",
        "  Set float = 25530",
        "  Set string = 25540",
        "  ---",
        "  Delete = 25550",
        "  Delete all = 25560",
        "  ---",
        "  Iterate = 25570",
        "---",
        "<Current tileset> = 25000 [disabled]",
        "Settings:",
        "  Set image from file = 25040",
        "  Set image from Surface = 25140",
        "  Assign image path = 25030",
        "  ---",
        "  Set transparent color = 25270",
        "---",
        "<Current layer> = 25000 [disabled]",
        "Settings:",
        "  Resize = 25010",
        "  Set tile size = 25000",
        "  ---",
        "  Set tileset = 25370",
        "  Set collision tileset = 25150",
        "  ---",
        "  Set visible = 25180",
        "  Set opacity = 25190",
        "  ---",
        "  Set offset = 25100",
        "  Set scroll speed = 25020",
        "  ---",
        "  Set wrapping = 25090",
        "  ---",
        "  Sub-layer links:",
        "    Set animation index = 25680",
        "    Set animation frame offset = 25720",
        "    ---",
        "    Set tileset = 25690",
        "Tiles:",
        "  Clear layer = 25450",
        "  ---",
        "  Clear tile = 25230",
        "  Set tile = 25070",
        "  ---",
        "  Fill with tile = 25460",
        "  Fill area with tile = 25240",
        "  ---",
        "  With cursor:",
        "    Clear tiles = 25060",
        "    ---",
        "    Place tiles = 25280",
        "    Place tiles at position... = 25320",
        "    ---",
        "    Copy tiles to...:",
        "      Surface = 25160",
        "    Paste tiles from...:",
        "      Another location = 25380",
        "      ---",
        "      Surface = 25170",
        "Sub-layers:",
        "  Add sub-layer...:",
        "    Small (one byte) = 25480",
        "    Medium (two bytes) = 25600",
        "    Large (four bytes) = 25610",
        "    Custom = 25630",
        "    ---",
        "    With default value...:",
        "      Small = 25620",
        "      Custom = 25580",
        "  Delete all = 25740",
        "  Delete sub-layer = 25750",
        "  ---",
        "  Clear = 25670",
        "  ---",
        "  Set integer = 25590",
        "  Set float = 25640",
        "  ---",
        "  Fill with integer = 25650",
        "  Fill with float = 25660",
        "  ---",
        "  Randomize = 25710",
        "  ---",
        "  With cursor:",
        "    Fill with integer = 25490",
        "    Fill with float = 25700",
        "---",
        "<Tile cursor> = 25000 [disabled]",
        "Tileset source:",
        "  Select single = 25360",
        "  Select range = 25200",
        "  Set fill pattern = 25050",
        "Layer source:",
        "  Move = 25350",
        "  Resize = 25330",
        "  Select range = 25470",
        "  Maximize to current layer = 25390",
        "---",
    });
}

// Condition ids start at 26000. The order shown groups loading before saving, which is why 26020
// stands above 26010.
TEST(Menus, ConditionMenu) {
    // Text is compared exactly, so "Input/Output:" here and "Input / Output:" in the action menu
    // must each keep their own spacing.
    expectLines(menuLines("GetConditionMenu"), {
        "Input/Output:",
        "  File loaded = 26000",
        "  Loading file failed = 26020",
        "  ---",
        "  File saved = 26010",
        "  Saving file failed = 26030",
        "Properties:",
        "  On map property = 26040",
    });
}

// Expression ids start at 27000. "Width" occurs four times and "Count" three times, so only the
// nesting and the id tell such items apart, and the indentation is as much a part of the check as
// the text.
TEST(Menus, ExpressionMenu) {
    expectLines(menuLines("GetExpressionMenu"), {
        "---",
        "Tilesets:",
        "  Count = 27160",
        "  Current index = 27350",
        "  ---",
        "  Width = 27000",
        "  Height = 27010",
        "  ---",
        "  Absolute path = 27180",
        "Layers:",
        "  Count = 27150",
        "  Current index = 27340",
        "  ---",
        "  Size:",
        "    Width = 27020",
        "    Height = 27030",
        "  Tile size:",
        "    Width = 27100",
        "    Height = 27110",
        "  Tileset = 27320",
        "  Collision tileset = 27330",
        "  ---",
        "  Offset:",
        "    X = 27060",
        "    Y = 27070",
        "  Scroll speed:",
        "    X = 27080",
        "    Y = 27090",
        "  Wrapping:",
        "    X = 27040",
        "    Y = 27050",
        "  ---",
        "  Tile at position...:",
        "    Tileset X = 27120",
        "    Tileset Y = 27130",
        "    ---",
        "    Tileset ID = 27170",
        "    Compound value = 27140",
        "  ---",
        "  Sub-layers:",
        "    Count = 27260",
        "    ---",
        "    Cell size = 27270",
        "    ---",
        "    Integer at position = 27240",
        "    Float at position = 27250",
        "Properties:",
        "  Iterated property = 27220",
        "  ---",
        "  Integer value = 27190",
        "  Float value = 27200",
        "  String value = 27210",
        "Tile cursor:",
        "  X = 27280",
        "  Y = 27290",
        "  Width = 27300",
        "  Height = 27310",
        "---",
    });
}

// menuLines destroys the menu it reads, so a menu shared between calls would already be gone for
// the next caller.
TEST(Menus, EachCallReturnsAFreshMenu) {
    const uint32_t first = callExport("GetConditionMenu", nullptr, nullptr, nullptr);
    const uint32_t second = callExport("GetConditionMenu", nullptr, nullptr, nullptr);
    // Both menus are still alive here. Had the first been destroyed before the second call, its
    // handle value could have been given out again and equal values would prove nothing.
    EXPECT_NE(first, second);
    for (uint32_t m : {first, second}) platform::destroyMenu(reinterpret_cast<platform::MenuHandle>(static_cast<uintptr_t>(m)));
}

}  // namespace
}  // namespace kesp::test
