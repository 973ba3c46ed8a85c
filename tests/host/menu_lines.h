#pragma once
// A menu tree as lines of text, read item by item through the menu seam, so that tests can
// compare what the host receives: one line per item, indented two spaces per sub-menu
// level; "---" for a separator, "text = id" for an item ("[disabled]" added when it cannot
// be chosen), "text:" for a sub-menu followed by its items.
#include <string>
#include <vector>

#include "platform/popup_menu.h"

namespace kesp::test {

inline void describeMenu(platform::MenuHandle menu, const std::string& indent, std::vector<std::string>& lines) {
    for (int i = 0; i < platform::menuItemCount(menu); ++i) {
        const platform::MenuItem item = platform::menuItem(menu, i);
        char text[256];
        platform::menuItemText(menu, i, text, sizeof text);
        if (item.state & platform::kMenuItemSeparator) {
            lines.push_back(indent + "---");
        } else if (item.subMenu) {
            lines.push_back(indent + text + ":");
            describeMenu(item.subMenu, indent + "  ", lines);
        } else {
            lines.push_back(indent + text + " = " + std::to_string(item.id) +
                            (item.state & platform::kMenuItemDisabled ? " [disabled]" : ""));
        }
    }
}

inline std::vector<std::string> menuLines(platform::MenuHandle menu) {
    std::vector<std::string> lines;
    describeMenu(menu, "", lines);
    return lines;
}

}  // namespace kesp::test
