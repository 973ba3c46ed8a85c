// Stamping the cursor's selection with its fill patterns, clearing, and pasting.
#include <set>

#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

// Drives the cursor actions on small layers and reads the tiles back through expressions. A
// typical test adds a layer, places the cursor, selects a tileset range, sets the fill patterns
// and only then runs the action, which works from that stored state. As the cases expect, pattern
// 0 wraps, 1 repeats the last tile, 2 frames a box and 3 draws at random. The host is new for each
// test, but the cases of one loop share layer, cursor and redraw flag, so the loops reset what
// they compare.
class PlacementTest : public MapTest {
protected:
    // The second corner is exclusive: cursorAt(2, 2, 3, 3) selects from (2, 2) to (5, 5) and
    // covers cells 2 to 4 both ways.
    void cursorAt(int32_t x, int32_t y, int32_t width, int32_t height) {
        host.action(action::kMoveCursor, {I(x), I(y)});
        host.action(action::kSelectWithCursor, {I(x), I(y), I(x + width), I(y + height)});
    }
    // Unlike the cursor's corners, these bounds are inclusive: 4 to 6 is three columns.
    void select(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        host.action(action::kSelectTilesetRange, {I(left), I(top), I(right), I(bottom)});
    }
    void patterns(int32_t x, int32_t y) { host.action(action::kSetCursorFillPattern, {I(x), I(y)}); }
    // Reads layer 0 only; an empty cell comes back as -1.
    std::vector<int32_t> columnsOfRow(int32_t y, int32_t width) {
        std::vector<int32_t> c;
        for (int32_t x = 0; x < width; ++x) c.push_back(value(expression::kLayerTilesetX, {I(0), I(x), I(y)}));
        return c;
    }
    std::vector<int32_t> rowsOfColumn(int32_t x, int32_t height) {
        std::vector<int32_t> r;
        for (int32_t y = 0; y < height; ++y) r.push_back(value(expression::kLayerTilesetY, {I(0), I(x), I(y)}));
        return r;
    }
};

TEST_F(PlacementTest, ColumnPatternsAlongARow) {
    struct Case {
        int32_t pattern, left, right, width;
        std::vector<int32_t> columns;
    };
    // Wrapping over 4..6, cell 3 is 3 % 3 = 0 and starts again at 4. The reversed selection 5..2
    // agrees with a width of 2 - 5 + 1 = -2: in C++ x % -2 runs 0, 1, 0, 1, which gives 5, 6, 5,
    // 6. In the case starting at 254 the two middle cells get 255, which reads back as -1, and the
    // last gets 256, stored as 0.
    const std::vector<Case> cases = {
        {0, 4, 6, 7, {4, 5, 6, 4, 5, 6, 4}},
        {1, 4, 6, 7, {4, 5, 6, 6, 6, 6, 6}},
        {2, 4, 6, 7, {4, 5, 5, 5, 5, 5, 6}},
        {1, 7, 8, 5, {7, 8, 8, 8, 8}},
        {0, 5, 2, 4, {5, 6, 5, 6}},        // reversed selection under wrap
        {1, 5, 2, 4, {2, 2, 2, 2}},        // and under repeat
        {2, 5, 2, 4, {5, 6, 6, 7}},        // box uses three columns from the left whatever the right
        {2, 9, 9, 3, {9, 9, 9}},           // a one-column selection ignores the pattern
        {7, 4, 6, 4, {4, 5, 6, 4}},        // unknown patterns act as wrap
        {2, 254, 200, 4, {254, -1, -1, 0}},  // bytes are stored modulo 256
        {0, 5, 4, 3, {5, 5, 5}},           // a selection of width 0 gives its left column,
        {3, 5, 4, 3, {5, 5, 5}},           // also under random
    };
    addLayer(8, 1);
    for (const Case& c : cases) {
        // Emptying the layer first means that a cell the placement misses shows as -1 and not as
        // the previous case's tile.
        host.action(action::kClearLayer);
        cursorAt(0, 0, c.width, 1);
        select(c.left, 0, c.right, 0);
        patterns(c.pattern, 0);
        host.action(action::kPlaceTilesAtCursor);
        std::vector<int32_t> got = columnsOfRow(0, c.width);
        EXPECT_EQ(got, c.columns) << "pattern " << c.pattern << " " << c.left << ".." << c.right;
    }
}

TEST_F(PlacementTest, BoxRowsForOneTwoAndFiveCells) {
    struct Case {
        int32_t height;
        std::vector<int32_t> rows;
    };
    // With one cell the first and last row coincide, and the last one wins, hence 12. Two cells
    // have no middle, and five repeat row 11 three times.
    const std::vector<Case> cases = {{1, {12}}, {2, {10, 12}}, {5, {10, 11, 11, 11, 12}}};
    addLayer(1, 5);
    for (const Case& c : cases) {
        host.action(action::kClearLayer);
        cursorAt(0, 0, 1, c.height);
        select(3, 10, 3, 12);
        patterns(0, 2);
        host.action(action::kPlaceTilesAtCursor);
        EXPECT_EQ(rowsOfColumn(0, c.height), c.rows) << c.height;
    }
}

// The cursor still has its starting size of 1 x 1. Both patterns are random, yet the tile can be
// named in advance: left column 2 and bottom row 3 of the selection.
TEST_F(PlacementTest, ASingleCellTakesLeftColumnAndBottomRowWithoutDrawing) {
    addLayer(4, 4);
    select(2, 1, 4, 3);
    patterns(3, 3);
    host.action(action::kPlaceTilesAt, {I(1), I(1)});
    EXPECT_EQ(tileId(0, 1, 1), id(2, 3));
    // Clears the flag left by the first placement, so the check below sees only the call outside
    // the layer.
    newFrame();
    host.action(action::kPlaceTilesAt, {I(-1), I(9)});  // outside: nothing written, flag set
    EXPECT_TRUE(redraw());
    EXPECT_EQ(host.record().cursor.x, 0) << "the cursor's position is not changed";
}

TEST_F(PlacementTest, ARandomPatternStaysInsideTheSelection) {
    addLayer(16, 16);
    host.action(action::kResizeCursor, {I(16), I(16)});
    select(4, 1, 6, 2);
    patterns(3, 3);
    host.action(action::kPlaceTilesAtCursor);
    // 256 cells drawn evenly from six tiles leave practically no chance that one is missing.
    // Comparing whole sets checks both directions: no tile from outside the selection, and each of
    // the six used.
    std::set<int32_t> seen;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) seen.insert(tileId(0, x, y));
    EXPECT_EQ(seen, (std::set<int32_t>{id(4, 1), id(5, 1), id(6, 1), id(4, 2), id(5, 2), id(6, 2)}));
}

TEST_F(PlacementTest, ACursorOverTheLeftOrTopEdgeStartsItsPatternAtTheEdge) {
    addLayer(4, 4);
    // The cursor covers columns -1 to 1, and cells 0 and 1 get tiles 0 and 1. Had the pattern
    // started at the cursor's own edge, they would hold 1 and 2.
    cursorAt(-1, 0, 3, 1);
    select(0, 0, 2, 0);
    host.action(action::kPlaceTilesAtCursor);
    EXPECT_EQ(columnsOfRow(0, 4), (std::vector<int32_t>{0, 1, -1, -1}));
    host.action(action::kClearLayer);
    // Rows -2 to 2 leave three cells inside the layer, which become 10, 11, 12. A box framed over
    // all five rows would have left 11, 11, 12 there.
    cursorAt(0, -2, 1, 5);
    host.action(action::kResizeCursor, {I(1), I(5)});
    select(0, 10, 0, 12);
    patterns(0, 2);
    host.action(action::kPlaceTilesAtCursor);
    EXPECT_EQ(rowsOfColumn(0, 4), (std::vector<int32_t>{10, 11, 12, -1})) << "the box frames the clipped part";
}

TEST_F(PlacementTest, WhereTheRectangleFallsDecidesTheFlag) {
    struct Case {
        int32_t x, y, width, height;
        bool redraws;
        int32_t cellsWritten;
    };
    // The first case passes the edge test because 1 + 0 - 1 = 0 is still inside, so the flag is
    // set although no cell is written. From (3, 3) only the corner cell lies in the layer, and the
    // last case covers all 4 x 4.
    const std::vector<Case> cases = {
        {1, 0, 0, 2, true, 0},   // width 0 reaching into the layer
        {0, 0, 0, 2, false, 0},  // width 0 at the left edge: x + width - 1 < 0
        {4, 0, 2, 2, false, 0},  // right of the layer
        {-2, 0, 2, 2, false, 0}, // left of the layer
        {0, 4, 2, 2, false, 0},  // below
        {3, 3, 5, 5, true, 1},
        {-10, -10, 30, 30, true, 16},
    };
    addLayer(4, 4);
    select(1, 1, 1, 1);
    for (const Case& c : cases) {
        host.action(action::kClearLayer);
        // Comes after the clearing, so that a flag set by it is not taken for the placement's.
        newFrame();
        host.action(action::kMoveCursor, {I(c.x), I(c.y)});
        host.action(action::kSelectWithCursor, {I(c.x), I(c.y), I(c.x + c.width), I(c.y + c.height)});
        host.action(action::kPlaceTilesAtCursor);
        EXPECT_EQ(redraw(), c.redraws) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        int32_t written = 0;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) written += tileId(0, x, y) == id(1, 1);
        EXPECT_EQ(written, c.cellsWritten);
    }
}

TEST_F(PlacementTest, ClearTilesAtCursorEmptiesCellsAndRestoresTheSelection) {
    addLayer(4, 4);
    // A filled layer makes the emptied cells stand out. The selection and the random patterns set
    // below must neither influence the clearing nor be changed by it.
    host.action(action::kFillLayer, {I(1), I(1)});
    cursorAt(1, 1, 2, 2);
    select(3, 4, 5, 6);
    patterns(3, 3);
    host.action(action::kClearTilesAtCursor);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(tileId(0, x, y), (x >= 1 && x <= 2 && y >= 1 && y <= 2) ? kEmptyId : id(1, 1)) << x << "," << y;
    const TileCursor& c = host.record().cursor;
    EXPECT_EQ((std::vector<int>{c.selLeft, c.selTop, c.selRight, c.selBottom}), (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(PlacementTest, ClearTilesAtCursorSetsTheFlagEvenWithoutALayer) {
    host.action(action::kClearTilesAtCursor);
    EXPECT_TRUE(redraw());
}

TEST_F(PlacementTest, PasteCopiesTileByTileColumnByColumn) {
    struct Case {
        int32_t sourceX, cursorX, width;
        std::string row;  // "ABCD" before the paste
    };
    // In the first case cell 1 takes A from cell 0, cell 2 then takes the A just written to cell
    // 1, and so on to the end. In the fourth, cells 0 and 1 are copied onto themselves; a source
    // shifted along with the cut would have given B and C. In the last, only cells 2 and 3 have a
    // source inside the layer, columns 0 and 1.
    const std::vector<Case> cases = {
        {0, 1, 3, "AAAA"},   // overlapping: tiles written earlier are copied again
        {1, 0, 3, "BCDD"},
        {4, 1, 3, "ABCD"},   // source at the right edge: nothing
        {0, -1, 3, "ABCD"},  // cut at the left edge without shifting the source
        {0, 6, 2, "ABCA"},   // a cursor right of the layer still receives the last column
        {-2, 0, 4, "ABAB"},  // source cells left of the layer are not read
    };
    addLayer(4, 1);
    for (const Case& c : cases) {
        // Each paste changes the row, so "ABCD" is written again before every case.
        for (int32_t x = 0; x < 4; ++x) setTile(x, 0, x, 0);
        host.action(action::kMoveCursor, {I(c.cursorX), I(0)});
        host.action(action::kSelectWithCursor, {I(c.cursorX), I(0), I(c.cursorX + c.width), I(1)});
        newFrame();
        host.action(action::kPasteLayerTiles, {I(c.sourceX), I(0)});
        EXPECT_TRUE(redraw());
        std::string row;
        for (int32_t v : columnsOfRow(0, 4)) row += static_cast<char>('A' + v);
        EXPECT_EQ(row, c.row) << "from " << c.sourceX << " onto " << c.cursorX << " width " << c.width;
    }
}

TEST_F(PlacementTest, PasteOfABlock) {
    addLayer(4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) setTile(x, y, x, y);
    // Only cells 2 and 3 of each direction lie in the layer, so a 2 x 2 part is pasted. Each tile
    // names the cell it started in, which shows where a pasted one came from.
    cursorAt(2, 2, 3, 3);
    host.action(action::kPasteLayerTiles, {I(0), I(0)});
    EXPECT_EQ(tileId(0, 2, 2), id(0, 0));
    EXPECT_EQ(tileId(0, 3, 3), id(1, 1));
    EXPECT_EQ(tileId(0, 3, 2), id(1, 0));
    EXPECT_EQ(tileId(0, 1, 1), id(1, 1));
}

TEST_F(PlacementTest, PasteWithoutALayerSetsTheFlag) {
    host.action(action::kPasteLayerTiles, {I(0), I(0)});
    EXPECT_TRUE(redraw());
}

TEST_F(PlacementTest, TheNineParameterFillDoesNothing) {
    addLayer(4, 4);
    // Drops any flag left from adding the layer, so the check is about the fill action alone.
    newFrame();
    host.action(action::kFillLayerAreaWithMethod, {I(0), I(0), I(3), I(3), I(1), I(1), I(2), I(2), I(1 + 2)});
    EXPECT_FALSE(redraw());
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(rowIds(0, y, 4), std::vector<int32_t>(4, kEmptyId));
}

}  // namespace
}  // namespace kesp::test
