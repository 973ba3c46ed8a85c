/*
 * Turns a constant table into a menu: the helpers make one step each, and buildMenu passes the
 * steps in order to a local MenuBuilder, then takes the finished tree from it.
 */
#pragma once
// One step of a menu tree as a constant table describes it, replayed on a MenuBuilder.
#include <cstdint>
#include <span>

#include "editor/menu_builder.h"

namespace kesp {

struct MenuStep {
    enum Kind : uint8_t { Item, Separator, Open, Close } kind;
    uint16_t id;
    // Null for separators and closes; otherwise the text must outlive the build.
    const char* text;
};

constexpr MenuStep menuItem(int16_t base, int declaration, const char* text) {
    // With base 1000, declaration 7 gives 1070; the sum is made in int, then cut to 16 bits.
    return {MenuStep::Item, static_cast<uint16_t>(base + 10 * declaration), text};
}
constexpr MenuStep separator() { return {MenuStep::Separator, 0, nullptr}; }
constexpr MenuStep open(const char* title) { return {MenuStep::Open, 0, title}; }
constexpr MenuStep close() { return {MenuStep::Close, 0, nullptr}; }

inline platform::MenuHandle buildMenu(std::span<const MenuStep> steps) {
    MenuBuilder builder;
    for (const MenuStep& s : steps) {
        switch (s.kind) {
            case MenuStep::Item: builder.item(s.id, s.text); break;
            case MenuStep::Separator: builder.separator(); break;
            case MenuStep::Open: builder.open(s.text); break;
            case MenuStep::Close: builder.close(); break;
        }
    }
    return builder.take();
}

}  // namespace kesp
