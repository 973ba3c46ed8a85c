// What the editor asks about the ACEs: the declaration behind a menu item, display texts
// and the titles of parameter dialogs.
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/library_binding.h"

namespace kesp::test {
namespace {

// In the expected values, an item is a base plus ten times the code: 25000 for actions, 26000 for
// conditions and 27000 for expressions. So 25110 gives (25110 - 25000) / 10 = 11, while 25111 lies
// between two steps and gives -1. The last codes are 75 for actions, 7 for conditions and 35 for
// expressions; one step further, as with 25760 or 27360, gives -1 again.
TEST(AceTexts, CodeFromMenuItem) {
    struct Case {
        const char* lookup;
        int32_t item;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {"GetActionCodeFromMenu", 25110, 11},
        {"GetActionCodeFromMenu", 25000, 0},
        {"GetActionCodeFromMenu", 25130, 13},  // no menu item, but an info record
        {"GetActionCodeFromMenu", 25750, 75},
        {"GetActionCodeFromMenu", 24999, -1},
        {"GetActionCodeFromMenu", 25111, -1},
        {"GetActionCodeFromMenu", 25760, -1},
        {"GetActionCodeFromMenu", 0x10000 + 25110, 11},  // compared as 16-bit values
        {"GetConditionCodeFromMenu", 26040, 4},
        {"GetConditionCodeFromMenu", 26070, 7},
        {"GetConditionCodeFromMenu", 25000, -1},
        {"GetExpressionCodeFromMenu", 27170, 17},
        {"GetExpressionCodeFromMenu", 27350, 35},
        {"GetExpressionCodeFromMenu", 27360, -1},
        {"GetExpressionCodeFromMenu", 0, -1},
    };
    // The cast brings the result back to a signed number, so that "no declaration" compares as -1.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int32_t>(callExport(c.lookup, nullptr, c.item)), c.code)
            << c.lookup << " " << c.item;
}

// Prefills a buffer with '#', so that an export that writes nothing can be told from one that
// writes an empty string.
std::u16string filled(size_t n) { return std::u16string(n, u'#'); }

TEST(AceTexts, DisplayStringsInUtf16AndNothingForIdsOutOfRange) {
    struct Case {
        const char* lookup;
        int32_t id;
        std::u16string text;  // empty: nothing written
    };
    const std::vector<Case> cases = {
        {"GetActionString", 7, u"Set layer tile at (%0, %1) to (%2, %3)"},
        {"GetActionString", 0, u"Set layer tile size to (%0,%1)"},
        {"GetConditionString", 0, u"%o: File loaded"},
        {"GetConditionString", 7, u"%o: Layer %0 tile (%1, %2) ID %3"},
        {"GetActionString", 76, u""},
        {"GetActionString", -1, u""},
        {"GetActionString", 0x8000, u""},
        {"GetConditionString", 8, u""},
        {"GetExpressionString", 36, u""},
    };
    // A fresh buffer for each case keeps one lookup's text from passing as the next one's.
    for (const Case& c : cases) {
        std::u16string buffer = filled(300);
        callExport(c.lookup, nullptr, c.id, buffer.data(), 0);
        if (c.text.empty()) {
            // The whole buffer is compared here, so even a lone terminator written for a bad id
            // would fail the case.
            EXPECT_EQ(buffer, filled(300)) << c.lookup << " " << c.id;
        } else {
            // Going through c_str() cuts the text at the terminator the export wrote; the '#'
            // filling behind it is not compared.
            EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << c.lookup << " " << c.id;
        }
    }
}

TEST(AceTexts, EveryDeclarationHasAStringThatFitsTheHostsBuffer) {
    // These counts must follow the declarations. A declaration added beyond them would not be
    // visited here, and the ids 76, 8 and 36, which other cases use as the first ones out of
    // range, would become valid.
    for (auto [lookup, count] : {std::pair{"GetActionString", 76}, {"GetConditionString", 8},
                                 {"GetExpressionString", 36}}) {
        for (int id = 0; id < count; ++id) {
            std::u16string buffer = filled(300);
            callExport(lookup, nullptr, id, buffer.data(), 0);
            // If the export wrote nothing, the length would come out as the full 300 and fail the
            // upper bound, so the two bounds together also prove that a terminated text was
            // written.
            const size_t length = std::u16string(buffer.c_str()).size();
            EXPECT_GT(length, 0u) << lookup << " " << id;
            EXPECT_LE(length, 76u) << lookup << " " << id;
        }
    }
    std::u16string buffer = filled(300);
    callExport("GetExpressionString", nullptr, 18, buffer.data(), 0);
    // The first "$(" must sit two characters before the end, which means the text ends with it and
    // has no earlier one.
    EXPECT_EQ(buffer.find(u"$("), std::u16string(buffer.c_str()).size() - 2) << "a text expression";
}

TEST(AceTexts, ParameterTitlesAreCutToTheBufferAndMissingOnesWriteNothing) {
    struct Case {
        const char* lookup;
        int32_t id, index, size;
        const char* title;  // null: nothing written
    };
    const std::vector<Case> cases = {
        {"GetActionTitle", 0, 1, 64, "Tile height (pixels)"},
        {"GetActionTitle", 0, 0, 64, "Tile width (pixels)"},
        {"GetActionTitle", 0, 1, 5, "Tile"},
        {"GetActionTitle", 0, 1, 1, ""},
        {"GetActionTitle", 11, 0, 64, "Viewport object"},
        {"GetConditionTitle", 5, 0, 64, "Layer index"},
        {"GetActionTitle", 0, 2, 64, nullptr},
        {"GetActionTitle", 0, -1, 64, nullptr},
        {"GetActionTitle", 12, 0, 64, nullptr},
        {"GetActionTitle", 76, 0, 64, nullptr},
        {"GetActionTitle", -1, 0, 64, nullptr},
        {"GetConditionTitle", 0, 0, 64, nullptr},
        {"GetConditionTitle", 8, 0, 64, nullptr},
        {"GetActionTitle", 0, 0, 0, nullptr},
    };
    // The size counts the terminator: with 5, "Tile height (pixels)" becomes four characters and a
    // zero byte, with 1 just the zero byte, and with 0 not even that.
    for (const Case& c : cases) {
        std::string buffer(80, '#');
        callExport(c.lookup, nullptr, c.id, c.index, buffer.data(), c.size);
        std::string expected(80, '#');
        // Only the title and its terminator replace the filling. The remaining '#' characters must
        // survive, which catches an export that pads the buffer or writes past the given size.
        if (c.title) expected.replace(0, std::strlen(c.title) + 1, std::string(c.title) + '\0');
        EXPECT_EQ(buffer, expected) << c.lookup << " " << c.id << " " << c.index << " " << c.size;
    }
}

TEST(AceTexts, ExpressionTitlesAndParameterHooksWriteNothing) {
    std::string buffer(80, '#');
    callExport("GetExpressionTitle", nullptr, 12, buffer.data(), 80);
    callExport("GetParameterString", nullptr, 0, nullptr, buffer.data(), 80);
    callExport("InitParameter", nullptr, 0, buffer.data());
    callExport("EditParameter", nullptr, 0, buffer.data());
    EXPECT_EQ(buffer, std::string(80, '#'));
}

}  // namespace
}  // namespace kesp::test
