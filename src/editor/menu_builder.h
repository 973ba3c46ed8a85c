#pragma once
// Builds a menu tree step by step: items and separators go into the innermost open menu;
// a sub-menu is appended under its title when it is closed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/popup_menu.h"

namespace kesp {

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

    // The finished tree; the caller owns it. Sub-menus still open are closed first.
    platform::MenuHandle take();

private:
    platform::MenuHandle innermost() const { return menus_.back(); }

    std::vector<platform::MenuHandle> menus_;  // the root at the bottom
    std::vector<std::u16string> titles_;       // one per open sub-menu
};

}  // namespace kesp
