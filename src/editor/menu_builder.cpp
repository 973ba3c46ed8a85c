#include "editor/menu_builder.h"

namespace kesp {
namespace {

constexpr size_t kMaxTextLength = 255;

std::u16string toUtf16(const char* text) {
    std::u16string wide;
    for (const char* c = text; *c && wide.size() < kMaxTextLength; ++c)
        wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

}  // namespace

MenuBuilder::MenuBuilder() : menus_{platform::createPopupMenu()} {}

MenuBuilder::~MenuBuilder() {
    // Open sub-menus belong to no parent yet.
    for (platform::MenuHandle m : menus_) platform::destroyMenu(m);
}

void MenuBuilder::item(uint16_t id, const char* text) {
    platform::appendTextItem(innermost(), id, toUtf16(text).c_str());
}

void MenuBuilder::separator() { platform::appendSeparator(innermost()); }

void MenuBuilder::open(const char* title) {
    menus_.push_back(platform::createPopupMenu());
    titles_.push_back(toUtf16(title));
}

void MenuBuilder::close() {
    if (menus_.size() < 2) return;
    platform::MenuHandle sub = menus_.back();
    menus_.pop_back();
    platform::appendSubMenu(innermost(), sub, titles_.back().c_str());
    titles_.pop_back();
}

platform::MenuHandle MenuBuilder::take() {
    while (menus_.size() > 1) close();
    platform::MenuHandle root = menus_.back();
    menus_.clear();
    return root;
}

}  // namespace kesp
