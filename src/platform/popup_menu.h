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
// State of an item the system could not read (Win32's failure value).
constexpr uint32_t kMenuItemUnreadable = 0xFFFFFFFF;

struct MenuItem {
    int32_t id;          // 0 for a separator, kSubMenuItemId for a sub-menu
    uint32_t state;      // kMenuItem* bits
    MenuHandle subMenu;  // null unless the item opens a sub-menu
};

// Null when the system has no menu to give.
MenuHandle createPopupMenu();
// Destroys the menu and every sub-menu appended to it; a null menu is nothing to destroy.
void destroyMenu(MenuHandle menu);

// Each append is false when the system did not add the item.
bool appendTextItem(MenuHandle menu, uint32_t id, const char16_t* text);
bool appendTextItem(MenuHandle menu, uint32_t id, const char* text, uint32_t state);
bool appendSeparator(MenuHandle menu);
// The menu takes ownership of subMenu once the item is added, not before.
bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char16_t* text);
bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char* text);

// Negative when the menu cannot be read.
int menuItemCount(MenuHandle menu);
// An item that cannot be read has the state kMenuItemUnreadable.
MenuItem menuItem(MenuHandle menu, int position);
// Copies the item's text as 8-bit text, cut to bufferSize - 1 characters and terminated;
// returns the number of characters copied, 0 also when it cannot be read.
int menuItemText(MenuHandle menu, int position, char* buffer, int bufferSize);

}  // namespace kesp::platform
