// The condition menu: the file triggers and the property iteration trigger.
#include "editor/menu_step.h"
#include "editor/menu_trees.h"
#include "frame/declarations/ace_ids.h"
#include "frame/host_arrays.h"

namespace kesp {
namespace {

// The command id comes from the declaration's number, not from the line's place in the table:
// condition n gets kConditionMenuBase + 10 * n, so lines can be moved without changing an id.
constexpr MenuStep c(condition::Id condition, const char* text) {
    return menuItem(kConditionMenuBase, condition, text);
}

// Each open() needs its own close(), or the menus that follow would be nested inside it.
constexpr MenuStep kConditionMenu[] = {
    open("Input/Output"),
        c(condition::kFileLoaded, "File loaded"),
        c(condition::kLoadingFileFailed, "Loading file failed"),
        separator(),
        c(condition::kFileSaved, "File saved"),
        c(condition::kSavingFileFailed, "Saving file failed"),
    close(),
    open("Properties"),
        c(condition::kOnMapProperty, "On map property"),
    close(),
};

}  // namespace

platform::MenuHandle buildConditionMenu() { return buildMenu(kConditionMenu); }

}  // namespace kesp
