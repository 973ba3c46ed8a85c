// The condition menu: the file triggers and the property iteration trigger.
#include "editor/menu_step.h"
#include "editor/menu_trees.h"
#include "frame/host_arrays.h"

namespace kesp {
namespace {

constexpr MenuStep c(int condition, const char* text) {
    return menuItem(kConditionMenuBase, condition, text);
}

constexpr MenuStep kConditionMenu[] = {
    open("Input/Output"),
        c(0, "File loaded"),
        c(2, "Loading file failed"),
        separator(),
        c(1, "File saved"),
        c(3, "Saving file failed"),
    close(),
    open("Properties"),
        c(4, "On map property"),
    close(),
};

}  // namespace

platform::MenuHandle buildConditionMenu() { return buildMenu(kConditionMenu); }

}  // namespace kesp
