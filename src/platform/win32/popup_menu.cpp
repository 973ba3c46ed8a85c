// Win32 pop-up menus. Items are appended by position; texts are UTF-16 or 8-bit text in
// the process code page.
#include "platform/popup_menu.h"

#include <windows.h>

namespace kesp::platform {

static_assert(kMenuItemDisabled == MF_DISABLED);
static_assert(kMenuItemPopup == MF_POPUP);
static_assert(kMenuItemSeparator == MF_SEPARATOR);

namespace {
HMENU asMenu(MenuHandle menu) { return static_cast<HMENU>(menu); }
UINT_PTR asItemId(MenuHandle subMenu) { return reinterpret_cast<UINT_PTR>(subMenu); }
}  // namespace

MenuHandle createPopupMenu() { return CreatePopupMenu(); }
void destroyMenu(MenuHandle menu) {
    if (menu) DestroyMenu(asMenu(menu));
}

bool appendTextItem(MenuHandle menu, uint32_t id, const char16_t* text) {
    return AppendMenuW(asMenu(menu), MF_STRING, id, reinterpret_cast<const wchar_t*>(text)) != 0;
}
bool appendTextItem(MenuHandle menu, uint32_t id, const char* text, uint32_t state) {
    return AppendMenuA(asMenu(menu), MF_STRING | state, id, text) != 0;
}
bool appendSeparator(MenuHandle menu) { return AppendMenuA(asMenu(menu), MF_SEPARATOR, 0, nullptr) != 0; }

bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char16_t* text) {
    return AppendMenuW(asMenu(menu), MF_STRING | MF_POPUP, asItemId(subMenu),
                       reinterpret_cast<const wchar_t*>(text)) != 0;
}
bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char* text) {
    return AppendMenuA(asMenu(menu), MF_STRING | MF_POPUP, asItemId(subMenu), text) != 0;
}

int menuItemCount(MenuHandle menu) { return GetMenuItemCount(asMenu(menu)); }

MenuItem menuItem(MenuHandle menu, int position) {
    HMENU sub = GetSubMenu(asMenu(menu), position);
    UINT state = GetMenuState(asMenu(menu), static_cast<UINT>(position), MF_BYPOSITION);
    const auto id = static_cast<int32_t>(GetMenuItemID(asMenu(menu), position));
    // Only a sub-menu item reads as id -1; without its sub-menu the item was not read.
    if (state == kMenuItemUnreadable || (id == kSubMenuItemId && !sub))
        return MenuItem{id, kMenuItemUnreadable, nullptr};
    // A sub-menu's state holds its item count in the high byte.
    if (sub) state &= 0xFF;
    return MenuItem{id, static_cast<uint32_t>(state), sub};
}

int menuItemText(MenuHandle menu, int position, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return 0;
    buffer[0] = '\0';
    return GetMenuStringA(asMenu(menu), static_cast<UINT>(position), buffer, bufferSize, MF_BYPOSITION);
}

}  // namespace kesp::platform
