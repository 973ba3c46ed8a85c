// Building a menu tree and copying it for the host, on the in-memory menu seam.
#include <string>

#include <gtest/gtest.h>

#include "editor/menu_builder.h"
#include "editor/menu_copy.h"

namespace kesp {
namespace {

std::string textAt(platform::MenuHandle menu, int position) {
    char text[256];
    platform::menuItemText(menu, position, text, sizeof text);
    return text;
}

// The item with id 0 becomes a separator in spite of its text. A leading "~" is taken off and
// greys the item, in sub-menus as well, and the text of 100 characters is cut to 79.
TEST(MenuCopy, SeparatorsHeadingsLongTextsAndStatesAreCopiedByTheirRules) {
    const std::string longText(100, 'x');
    platform::MenuHandle source = platform::createPopupMenu();
    platform::appendTextItem(source, 0, "id zero", 0);
    platform::appendTextItem(source, 25000, "~<Heading>", 0);
    platform::appendTextItem(source, 25010, longText.c_str(), 0);
    platform::appendTextItem(source, 25020, "Greyed", platform::kMenuItemDisabled);
    platform::MenuHandle sub = platform::createPopupMenu();
    platform::appendTextItem(sub, 25030, "~Inner", 0);
    platform::appendSubMenu(source, sub, "Sub");

    platform::MenuHandle copy = copyMenuForHost(source);
    // The source goes before the checks, so the copy has to stand on its own, sub-menus and texts
    // included.
    platform::destroyMenu(source);
    ASSERT_EQ(platform::menuItemCount(copy), 5);
    EXPECT_EQ(platform::menuItem(copy, 0).state, platform::kMenuItemSeparator);
    EXPECT_EQ(platform::menuItem(copy, 1).id, 25000);
    EXPECT_EQ(platform::menuItem(copy, 1).state, platform::kMenuItemDisabled);
    EXPECT_EQ(textAt(copy, 1), "<Heading>");
    EXPECT_EQ(textAt(copy, 2), std::string(79, 'x'));
    EXPECT_EQ(platform::menuItem(copy, 3).state, platform::kMenuItemDisabled);
    // The sub-menu is checked by its own handle, because the copy must reach every level and not
    // just the top one.
    const platform::MenuItem copiedSub = platform::menuItem(copy, 4);
    EXPECT_EQ(copiedSub.id, platform::kSubMenuItemId);
    ASSERT_NE(copiedSub.subMenu, nullptr);
    EXPECT_EQ(textAt(copy, 4), "Sub");
    EXPECT_EQ(textAt(copiedSub.subMenu, 0), "Inner");
    EXPECT_EQ(platform::menuItem(copiedSub.subMenu, 0).state, platform::kMenuItemDisabled);
    platform::destroyMenu(copy);
}

// Items go into the innermost open menu. The separator comes after "inner" is closed and before
// "outer" is, so it lands in "outer", at position 1.
TEST(MenuBuilder, SubMenusGoUnderTheirTitlesWhenClosed) {
    MenuBuilder builder;
    builder.item(1, "a");
    builder.open("outer");
    builder.open("inner");
    builder.item(2, "b");
    builder.close();
    builder.separator();
    builder.close();
    builder.close();  // nothing left open: ignored
    builder.open("left open");
    builder.item(3, "c");
    // Taking the tree also finishes the menu still open, so the root ends up with three entries:
    // "a", "outer" and "left open".
    platform::MenuHandle root = builder.take();

    ASSERT_EQ(platform::menuItemCount(root), 3);
    EXPECT_EQ(textAt(root, 1), "outer");
    platform::MenuHandle outer = platform::menuItem(root, 1).subMenu;
    ASSERT_EQ(platform::menuItemCount(outer), 2);
    EXPECT_EQ(textAt(outer, 0), "inner");
    EXPECT_EQ(platform::menuItem(platform::menuItem(outer, 0).subMenu, 0).id, 2);
    EXPECT_EQ(platform::menuItem(outer, 1).state, platform::kMenuItemSeparator);
    EXPECT_EQ(textAt(root, 2), "left open");
    platform::destroyMenu(root);
}

}  // namespace
}  // namespace kesp
