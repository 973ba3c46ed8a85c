#pragma once
// Pop-up menus as the host's editor shows them: Win32 menus on Windows, an in-memory tree
// elsewhere. The operations are the few the editor menus need to build, copy and read a tree.
#include <cstdint>

namespace kesp::platform {

using MenuHandle = void*;

// Item state bits, with the values Win32 gives them.
constexpr uint32_t kMenuItemDisabled = 0x0002;
constexpr uint32_t kMenuItemPopup = 0x0010;
constexpr uint32_t kMenuItemSeparator = 0x0800;

// Id that a sub-menu item reads as.
constexpr int32_t kSubMenuItemId = -1;

struct MenuItem {
    int32_t id;          // 0 for a separator, kSubMenuItemId for a sub-menu
    uint32_t state;      // kMenuItem* bits
    MenuHandle subMenu;  // null unless the item opens a sub-menu
};

MenuHandle createPopupMenu();
// Destroys the menu and every sub-menu appended to it.
void destroyMenu(MenuHandle menu);

void appendTextItem(MenuHandle menu, uint32_t id, const char16_t* text);
void appendTextItem(MenuHandle menu, uint32_t id, const char* text, uint32_t state);
void appendSeparator(MenuHandle menu);
// The menu takes ownership of subMenu.
void appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char16_t* text);
void appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char* text);

int menuItemCount(MenuHandle menu);
MenuItem menuItem(MenuHandle menu, int position);
// Copies the item's text as 8-bit text, cut to bufferSize - 1 characters and terminated;
// returns the number of characters copied.
int menuItemText(MenuHandle menu, int position, char* buffer, int bufferSize);

}  // namespace kesp::platform
