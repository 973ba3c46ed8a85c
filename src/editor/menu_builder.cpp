/*
 * Keeps a stack of popup menus with the root at index 0 and adds each step to the top one. A
 * sub-menu joins its parent only in close(), so until then the builder owns it. The first failure
 * sets failed_, which stops further additions while open() and close() keep the depth in balance,
 * and take() then gives null.
 */
#include "editor/menu_builder.h"

#include <cstddef>

namespace kesp {
namespace {

constexpr size_t kMaxTextLength = 255;

// Each byte of the text is the character of the same value; longer texts are cut.
struct MenuText {
    explicit MenuText(const char* text) {
        size_t n = 0;
        for (; text[n] && n < kMaxTextLength; ++n) wide[n] = static_cast<unsigned char>(text[n]);
        wide[n] = 0;
    }
    char16_t wide[kMaxTextLength + 1];
};

}  // namespace

MenuBuilder::MenuBuilder() : menus_{platform::createPopupMenu()}, titles_{}, depth_(1), failed_(!menus_[0]) {}

MenuBuilder::~MenuBuilder() {
    // Open sub-menus belong to no parent yet.
    for (uint32_t i = 0; i < depth_; ++i) platform::destroyMenu(menus_[i]);
}

void MenuBuilder::item(uint16_t id, const char* text) {
    if (!failed_ && !platform::appendTextItem(innermost(), id, MenuText(text).wide)) failed_ = true;
}

void MenuBuilder::separator() {
    if (!failed_ && !platform::appendSeparator(innermost())) failed_ = true;
}

void MenuBuilder::open(const char* title) {
    if (depth_ == kMaxMenuDepth) {
        // Counted so that the matching close() does not shut the deepest real menu.
        ++opensBeyondDepth_;
        return;
    }
    menus_[depth_] = platform::createPopupMenu();
    if (!menus_[depth_]) failed_ = true;
    titles_[depth_] = title;
    ++depth_;
}

void MenuBuilder::close() {
    if (opensBeyondDepth_ > 0) {
        --opensBeyondDepth_;
        return;
    }
    if (depth_ < 2) return;
    --depth_;
    platform::MenuHandle closed = menus_[depth_];
    if (failed_ || !platform::appendSubMenu(innermost(), closed, MenuText(titles_[depth_]).wide)) {
        platform::destroyMenu(closed);  // not the parent's
        failed_ = true;
    }
}

platform::MenuHandle MenuBuilder::take() {
    opensBeyondDepth_ = 0;
    while (depth_ > 1) close();
    // The destructor destroys the first depth_ menus; 0 keeps it off the root, which now goes to
    // the caller or is destroyed here.
    depth_ = 0;
    if (!failed_) return menus_[0];
    platform::destroyMenu(menus_[0]);
    return nullptr;
}

}  // namespace kesp
