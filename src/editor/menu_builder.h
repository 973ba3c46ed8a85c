#pragma once
// Builds a menu tree step by step: items and separators go into the innermost open menu;
// a sub-menu is appended under its title when it is closed. The editor's menus are fixed
// tables a few levels deep; deeper steps than kMaxMenuDepth go into the deepest menu. A
// tree the system could not build whole is no tree: take() then gives none.
#include <cstdint>

#include "platform/popup_menu.h"

namespace kesp {

constexpr uint32_t kMaxMenuDepth = 8;

class MenuBuilder {
public:
    MenuBuilder();
    ~MenuBuilder();
    MenuBuilder(const MenuBuilder&) = delete;
    MenuBuilder& operator=(const MenuBuilder&) = delete;

    void item(uint16_t id, const char* text);
    void separator();
    void open(const char* title);
    void close();

    // The finished tree, which the caller owns, or null when any step of it failed.
    // Sub-menus still open are closed first.
    platform::MenuHandle take();

private:
    platform::MenuHandle innermost() const { return menus_[depth_ - 1]; }

    platform::MenuHandle menus_[kMaxMenuDepth];  // the root first; depth_ of them are open
    const char* titles_[kMaxMenuDepth];          // of each open sub-menu, at its level
    uint32_t depth_ = 0;
    uint32_t opensBeyondDepth_ = 0;
    bool failed_ = false;
};

}  // namespace kesp
