#include "editor/menu_copy.h"

namespace kesp {
namespace {

constexpr int kTextBufferSize = 80;

bool copyItems(platform::MenuHandle source, platform::MenuHandle target);

// A copied sub-menu belongs to its item once appended; before that, to the copy here.
bool copySubMenu(platform::MenuHandle source, platform::MenuHandle target, const char* text) {
    platform::MenuHandle sub = platform::createPopupMenu();
    if (sub && copyItems(source, sub) && platform::appendSubMenu(target, sub, text)) return true;
    platform::destroyMenu(sub);
    return false;
}

// False when an item could not be read or added. Every item has a text: one that reads
// as empty was not read.
bool copyItems(platform::MenuHandle source, platform::MenuHandle target) {
    const int count = platform::menuItemCount(source);
    if (count < 0) return false;
    for (int position = 0; position < count; ++position) {
        const platform::MenuItem item = platform::menuItem(source, position);
        if (item.state == platform::kMenuItemUnreadable) return false;
        if (item.id == 0) {
            if (!platform::appendSeparator(target)) return false;
            continue;
        }
        char text[kTextBufferSize];
        if (platform::menuItemText(source, position, text, kTextBufferSize) == 0) return false;
        bool copied;
        if (text[0] == '~') {
            copied = platform::appendTextItem(target, static_cast<uint32_t>(item.id), text + 1,
                                              platform::kMenuItemDisabled);
        } else if (item.subMenu) {
            copied = copySubMenu(item.subMenu, target, text);
        } else {
            copied = platform::appendTextItem(target, static_cast<uint32_t>(item.id), text, item.state);
        }
        if (!copied) return false;
    }
    return true;
}

}  // namespace

platform::MenuHandle copyMenuForHost(platform::MenuHandle source) {
    platform::MenuHandle copy = platform::createPopupMenu();
    if (copy && copyItems(source, copy)) return copy;
    platform::destroyMenu(copy);
    return nullptr;
}

}  // namespace kesp
