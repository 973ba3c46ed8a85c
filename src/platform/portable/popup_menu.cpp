// An in-memory menu tree with the behaviour of Win32 pop-up menus: items by position,
// sub-menus owned by the item that opens them, separators with id 0.
#include "platform/popup_menu.h"

#include <string>
#include <vector>

namespace kesp::platform {
namespace {

struct Menu;

// A non-null subMenu is owned by the entry: destroyMenu deletes it along with the menu that holds
// the entry.
struct Entry {
    int32_t id;
    uint32_t state;
    std::u16string text;
    Menu* subMenu;
};

struct Menu {
    std::vector<Entry> entries;
};

Menu* asMenu(MenuHandle menu) { return static_cast<Menu*>(menu); }

// The reference points into the menu's vector, so a later append to the same menu can invalidate
// it.
const Entry& entryAt(MenuHandle menu, int position) {
    return asMenu(menu)->entries.at(static_cast<size_t>(position));  // a negative position throws too
}

std::u16string widen(const char* text) {
    std::u16string wide;
    // Without the unsigned cast a signed char would extend its sign: byte 0xE9 would become U+FFE9
    // instead of U+00E9.
    for (const char* c = text; *c; ++c) wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

}  // namespace

MenuHandle createPopupMenu() { return new Menu; }

void destroyMenu(MenuHandle menu) {
    Menu* m = asMenu(menu);
    if (!m) return;
    // Sub-menus go first, while the entries that point to them still exist. Entries without one
    // pass null, which ends the recursion.
    for (Entry& e : m->entries) destroyMenu(e.subMenu);
    delete m;
}

bool appendTextItem(MenuHandle menu, uint32_t id, const char16_t* text) {
    asMenu(menu)->entries.push_back({static_cast<int32_t>(id), 0, text, nullptr});
    return true;
}
bool appendTextItem(MenuHandle menu, uint32_t id, const char* text, uint32_t state) {
    asMenu(menu)->entries.push_back({static_cast<int32_t>(id), state, widen(text), nullptr});
    return true;
}
bool appendSeparator(MenuHandle menu) {
    asMenu(menu)->entries.push_back({0, kMenuItemSeparator, u"", nullptr});
    return true;
}
bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char16_t* text) {
    // Keeps the pointer, not a copy, so items appended to subMenu later still appear under this
    // entry.
    asMenu(menu)->entries.push_back({kSubMenuItemId, kMenuItemPopup, text, asMenu(subMenu)});
    return true;
}
bool appendSubMenu(MenuHandle menu, MenuHandle subMenu, const char* text) {
    // The temporary wide text lives until the call returns, and by then the entry holds its own
    // copy.
    return appendSubMenu(menu, subMenu, widen(text).c_str());
}

int menuItemCount(MenuHandle menu) { return static_cast<int>(asMenu(menu)->entries.size()); }

MenuItem menuItem(MenuHandle menu, int position) {
    const Entry& e = entryAt(menu, position);
    return MenuItem{e.id, e.state, e.subMenu};
}

int menuItemText(MenuHandle menu, int position, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return 0;
    const std::u16string& text = entryAt(menu, position).text;
    size_t n = 0;
    // The + 1 keeps room for the terminator: a bufferSize of 4 takes at most 3 characters, a size
    // of 1 none.
    for (; n + 1 < static_cast<size_t>(bufferSize) && n < text.size(); ++n)
        buffer[n] = text[n] <= 0xFF ? static_cast<char>(text[n]) : '?';
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace kesp::platform
