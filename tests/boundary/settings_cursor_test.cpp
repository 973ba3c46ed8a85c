// Actions that take their two values from the call, ones that fetch more, and text
// parameters, shown on the cursor and file-setting actions.
#include <string>

#include "frame/declarations/ace_ids.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// Runs cursor and file-setting actions on a fresh host and reads the results back through
// expressions or straight from the object's record. Together the tests pin how values are
// narrowed, clamped or stored as given, and how host text becomes the record's byte string.
class SettingsAndCursor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }
    SimHost host;
};

TEST_F(SettingsAndCursor, ActionWithTwoValuesFromTheCall) {
    host.action(action::kMoveCursor, {I(-3), I(9)});
    EXPECT_EQ(host.expression(expression::kCursorX).raw, -3);
    EXPECT_EQ(host.expression(expression::kCursorY).raw, 9);
}

TEST_F(SettingsAndCursor, ActionFetchingFourParameters) {
    // The selection is stored as bytes, so 300 becomes 300 - 256 = 44. Left 5 and right 2 stay in
    // the order given; the edges are not swapped.
    host.action(action::kSelectTilesetRange, {I(5), I(1), I(2), I(300)});
    const TileCursor& c = host.record().cursor;
    EXPECT_EQ(c.selLeft, 5);
    EXPECT_EQ(c.selTop, 1);
    EXPECT_EQ(c.selRight, 2);
    EXPECT_EQ(c.selBottom, 44);
    // A parameter left unfetched would show up here.
    EXPECT_EQ(host.parametersLeft(), 0u);
}

TEST_F(SettingsAndCursor, CompressionLevelIsClamped) {
    for (auto [given, stored] : std::vector<std::pair<int, int>>{{-5, 0}, {0, 0}, {7, 7}, {10, 10}, {11, 10}}) {
        host.action(action::kSetCompressionLevel, {I(given)});
        EXPECT_EQ(host.record().compressionLevel, stored) << given;
    }
}

TEST_F(SettingsAndCursor, BlockOptionsAndOriginAreStoredUnchecked) {
    host.action(action::kSetBlockOptions, {I(-1)});
    host.action(action::kSetTilesetOrigin, {I(99)});
    // -1 keeps its bit pattern in the unsigned field.
    EXPECT_EQ(host.record().blockOptions, 0xFFFFFFFFu);
    EXPECT_EQ(host.record().tilesetOrigin, 99u);
}

TEST_F(SettingsAndCursor, UserPathFollowsTheTextRule) {
    // U+00E9 becomes the single byte E9.
    host.action(action::kSetTilesetUserPath, {T(u"D:\\Maps\\caf\u00e9")});
    EXPECT_EQ(std::string(host.record().userPath), "D:\\Maps\\caf\xe9");
    // Text is cut to 255 characters.
    host.action(action::kSetTilesetUserPath, {T(std::u16string(300, u'p'))});
    EXPECT_EQ(std::string(host.record().userPath), std::string(255, 'p'));
    // Conversion ends before U+20AC, and the rest is dropped too.
    host.action(action::kSetTilesetUserPath, {T(u"ok\u20acrest")});
    EXPECT_EQ(std::string(host.record().userPath), "ok");
    EXPECT_EQ(host.record().redraw, 0);
}

}  // namespace
}  // namespace kesp::test
