// The three editor menus. Each call builds the tree anew and hands the host a copy it owns,
// or no menu when the system could not make the whole of it.
#include "editor/menu_copy.h"
#include "editor/menu_trees.h"
#include "platform/calling_conventions.h"

using namespace kesp;

namespace {

platform::MenuHandle menuForHost(platform::MenuHandle (*build)()) {
    platform::MenuHandle built = build();
    if (!built) return nullptr;
    platform::MenuHandle copy = copyMenuForHost(built);
    platform::destroyMenu(built);
    return copy;
}

}  // namespace

KESP_EXPORT void* KESP_STDCALL GetActionMenu(void*, void*, void*) {
    return menuForHost(buildActionMenu);
}
KESP_EXPORT void* KESP_STDCALL GetConditionMenu(void*, void*, void*) {
    return menuForHost(buildConditionMenu);
}
KESP_EXPORT void* KESP_STDCALL GetExpressionMenu(void*, void*, void*) {
    return menuForHost(buildExpressionMenu);
}
