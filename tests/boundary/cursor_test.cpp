// The tile cursor: its rectangle, tileset selection and fill patterns.
#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

// The rectangle is read through the expressions, as a game would read it, but the selection and
// the pattern are read straight from the object's record.
class CursorTest : public MapTest {
protected:
    const TileCursor& cursor() { return host.record().cursor; }
    std::vector<int32_t> rectangle() {
        return {value(expression::kCursorX), value(expression::kCursorY), value(expression::kCursorWidth), value(expression::kCursorHeight)};
    }
    std::vector<int> selection() {
        return {cursor().selLeft, cursor().selTop, cursor().selRight, cursor().selBottom};
    }
};

TEST_F(CursorTest, ANewMapsCursorIsOneTileAtTheOriginSelectingTileZero) {
    EXPECT_EQ(rectangle(), (std::vector<int32_t>{0, 0, 1, 1}));
    EXPECT_EQ(selection(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(cursor().patternX, 0);
    EXPECT_EQ(cursor().patternY, 0);
}

// The cases share one cursor and build on each other, so their order matters: the move to (-3, -3)
// still shows the 5 by 2 size set just before it. Resizing raises each side to at least 1, so (0,
// -4) gives 1 by 1. Selecting takes two corners in either order and leaves out the far one: x from
// 7 and 3 gives left 3 and width 4, y from 2 and 9 gives top 2 and height 7. Equal corners give an
// empty rectangle.
TEST_F(CursorTest, RectangleActions) {
    struct Case {
        int action;
        std::vector<Param> params;
        std::vector<int32_t> rectangle;
    };
    const std::vector<Case> cases = {
        {action::kResizeCursor, {I(0), I(-4)}, {0, 0, 1, 1}},
        {action::kResizeCursor, {I(5), I(2)}, {0, 0, 5, 2}},
        {action::kMoveCursor, {I(-3), I(-3)}, {-3, -3, 5, 2}},
        {action::kSelectWithCursor, {I(7), I(2), I(3), I(9)}, {3, 2, 4, 7}},
        {action::kSelectWithCursor, {I(4), I(4), I(4), I(4)}, {4, 4, 0, 0}},
        {action::kSelectWithCursor, {I(0), I(0), I(3), I(3)}, {0, 0, 3, 3}},
        {action::kMaximizeCursor, {}, {0, 0, 3, 3}},  // no current layer: unchanged
    };
    for (const Case& c : cases) {
        newFrame();
        host.action(c.action, c.params);
        EXPECT_EQ(rectangle(), c.rectangle) << c.action;
        EXPECT_FALSE(redraw());
    }
}

// Maximizing also moves the cursor back to the origin. It copies the layer's size without the
// minimum of 1 that resizing applies, so a layer without cells gives a 0 by 0 cursor.
TEST_F(CursorTest, MaximizeTakesTheCurrentLayersSize) {
    host.action(action::kMoveCursor, {I(4), I(5)});
    addLayer(20, 15);
    host.action(action::kMaximizeCursor);
    EXPECT_EQ(rectangle(), (std::vector<int32_t>{0, 0, 20, 15}));
    host.action(action::kResizeLayer, {I(0), I(0)});
    host.action(action::kMaximizeCursor);
    EXPECT_EQ(rectangle(), (std::vector<int32_t>{0, 0, 0, 0}));
}

// Each value keeps its low byte only: 300 becomes 300 - 256 = 44, -1 becomes 255, 256 becomes 0
// and 258 becomes 2. The corners are not sorted, so a left of 5 with a right of 2 stays as given.
// Choosing a single tile writes it to both corners.
TEST_F(CursorTest, SelectionAndPatternsStoreLowBytesUnordered) {
    host.action(action::kSelectTilesetRange, {I(5), I(1), I(2), I(3)});
    EXPECT_EQ(selection(), (std::vector<int>{5, 1, 2, 3}));
    host.action(action::kSelectTilesetRange, {I(300), I(-1), I(256), I(0)});
    EXPECT_EQ(selection(), (std::vector<int>{44, 255, 0, 0}));
    host.action(action::kSelectTilesetTile, {I(-1), I(-1)});
    EXPECT_EQ(selection(), (std::vector<int>{255, 255, 255, 255}));
    host.action(action::kSelectTilesetTile, {I(6), I(9)});
    EXPECT_EQ(selection(), (std::vector<int>{6, 9, 6, 9}));
    host.action(action::kSetCursorFillPattern, {I(7), I(3)});
    EXPECT_EQ(cursor().patternX, 7);
    EXPECT_EQ(cursor().patternY, 3);
    host.action(action::kSetCursorFillPattern, {I(-1), I(258)});
    EXPECT_EQ(cursor().patternX, 255);
    EXPECT_EQ(cursor().patternY, 2);
}

TEST_F(CursorTest, LayerChangesLeaveTheCursorAlone) {
    host.action(action::kSelectWithCursor, {I(1), I(2), I(4), I(6)});
    addLayer(3, 3);
    host.action(action::kResizeLayer, {I(10), I(10)});
    host.action(action::kDeleteLayer, {I(0)});
    EXPECT_EQ(rectangle(), (std::vector<int32_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kesp::test
