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
void destroyMenu(MenuHandle menu) { DestroyMenu(asMenu(menu)); }

void appendTextItem(MenuHandle menu, uint32_t id, const char16_t* text) {
    AppendMenuW(asMenu(menu), MF_STRING, id, reinterpret_cast<const wchar_t*>(text));
}
void appendTextItem(MenuHandle menu, uint32_t id, const char* text, uint32_t state) {
    AppendMenuA(asMenu(menu), MF_STRING | state, id, text);
}
void appendSeparator(MenuHandle menu) { AppendMenuA(asMenu(menu), MF_SEPARATOR, 0, nullptr); }

void appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char16_t* text) {
    AppendMenuW(asMenu(menu), MF_STRING | MF_POPUP, asItemId(subMenu),
                reinterpret_cast<const wchar_t*>(text));
}
void appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char* text) {
    AppendMenuA(asMenu(menu), MF_STRING | MF_POPUP, asItemId(subMenu), text);
}

int menuItemCount(MenuHandle menu) { return GetMenuItemCount(asMenu(menu)); }

MenuItem menuItem(MenuHandle menu, int position) {
    HMENU sub = GetSubMenu(asMenu(menu), position);
    UINT state = GetMenuState(asMenu(menu), position, MF_BYPOSITION);
    // A sub-menu's state holds its item count in the high byte.
    if (sub) state &= 0xFF;
    return MenuItem{static_cast<int32_t>(GetMenuItemID(asMenu(menu), position)),
                    static_cast<uint32_t>(state), sub};
}

int menuItemText(MenuHandle menu, int position, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return 0;
    buffer[0] = '\0';
    return GetMenuStringA(asMenu(menu), position, buffer, bufferSize, MF_BYPOSITION);
}

}  // namespace kesp::platform
