#pragma once
// The editor's action, condition and expression menus, each built afresh on every call.
#include "platform/popup_menu.h"

namespace kesp {

platform::MenuHandle buildActionMenu();
platform::MenuHandle buildConditionMenu();
platform::MenuHandle buildExpressionMenu();

}  // namespace kesp
