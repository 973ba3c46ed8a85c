#include "editor/menu_copy.h"

namespace kesp {
namespace {

constexpr int kTextBufferSize = 80;

void copyItems(platform::MenuHandle source, platform::MenuHandle target) {
    const int count = platform::menuItemCount(source);
    for (int position = 0; position < count; ++position) {
        const platform::MenuItem item = platform::menuItem(source, position);
        if (item.id == 0) {
            platform::appendSeparator(target);
            continue;
        }
        char text[kTextBufferSize];
        platform::menuItemText(source, position, text, kTextBufferSize);
        if (text[0] == '~') {
            platform::appendTextItem(target, static_cast<uint32_t>(item.id), text + 1,
                                     platform::kMenuItemDisabled);
        } else if (item.subMenu) {
            platform::MenuHandle sub = platform::createPopupMenu();
            copyItems(item.subMenu, sub);
            platform::appendSubMenu(target, sub, text);
        } else {
            platform::appendTextItem(target, static_cast<uint32_t>(item.id), text, item.state);
        }
    }
}

}  // namespace

platform::MenuHandle copyMenuForHost(platform::MenuHandle source) {
    platform::MenuHandle copy = platform::createPopupMenu();
    copyItems(source, copy);
    return copy;
}

}  // namespace kesp
