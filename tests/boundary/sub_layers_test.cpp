// Sub-layers: per-cell values beside a layer's tiles.
#include <cstring>
#include <set>

#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

// Adds sub-layers to a layer, writes them through actions and reads single cells back as byte, int
// or float through expressions. Cell reads name layer 0 explicitly, whereas the actions and sub()
// work on the current layer, so the two views agree while the first layer is current. The tests
// cover encoding by cell size, resizing together with the layer, filling, deletion, links to
// sub-layers and the redraw flag. Tests that check the flag call newFrame() just before the action
// they watch.
class SubLayerTest : public MapTest {
protected:
    // Builds the parameters in the order the cell expressions take them: layer, sub-layer, x, y.
    // Another layer is named just for the out-of-range reads.
    std::vector<Param> cell(int32_t sub, int32_t x, int32_t y, int32_t layer = 0) {
        return {I(layer), I(sub), I(x), I(y)};
    }
    int32_t intAt(int32_t sub, int32_t x, int32_t y) { return value(expression::kSubLayerIntVal, cell(sub, x, y)); }
    int32_t byteAt(int32_t sub, int32_t x, int32_t y) { return value(expression::kSubLayerByteVal, cell(sub, x, y)); }
    // Returns the raw bits, so that a cell holding an int pattern can be compared exactly, without
    // float comparison rules.
    uint32_t floatBitsAt(int32_t sub, int32_t x, int32_t y) {
        return static_cast<uint32_t>(host.expression(expression::kSubLayerFloatVal, cell(sub, x, y)).raw);
    }
    // Looks the sub-layer up again on each call and does no bounds check, so a current layer and a
    // valid index are needed.
    const SubLayer& sub(uint32_t index) { return host.record().currentLayer->subLayers.first[index]; }
};

// memcpy gives the bit pattern without breaking the aliasing rules; bitsOf(2.5f) is 0x40200000.
uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The sub-layers pile up on one layer, so case i is also sub-layer i. Defaults are cut to the cell
// size and read back without sign below four bytes: 300 in one byte gives 44, -1 in two bytes
// gives 65535, while -7 in four bytes stays -7.
TEST_F(SubLayerTest, AddedSubLayersTakeTheLayersSizeAndDefault) {
    struct Case {
        int action;
        std::vector<Param> params;
        int32_t cellSize, slot, cellValue;
    };
    const std::vector<Case> cases = {
        {action::kAddSmallSubLayer, {}, 1, 1, 0},
        {action::kAddMediumSubLayer, {}, 2, 2, 0},
        {action::kAddLargeSubLayer, {}, 4, 4, 0},
        {action::kAddSmallSubLayerWithDefault, {I(300)}, 1, 1, 44},
        {action::kAddSubLayerWithSize, {I(2)}, 2, 2, 0},
        {action::kAddSubLayerWithSizeAndDefault, {I(2), I(-1)}, 2, 2, 65535},
        {action::kAddSubLayerWithSizeAndDefault, {I(4), I(-7)}, 4, 4, -7},
    };
    addLayer(10, 8);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        newFrame();
        host.action(c.action, c.params);
        // Adding a sub-layer does not ask for a redraw.
        EXPECT_FALSE(redraw());
        ASSERT_EQ(value(expression::kSubLayerCount, {I(0)}), static_cast<int32_t>(i + 1));
        const int32_t index = static_cast<int32_t>(i);
        EXPECT_EQ(value(expression::kSubLayerCellSize, {I(0), I(index)}), c.cellSize);
        EXPECT_EQ(sub(i).width, 10u);
        EXPECT_EQ(sub(i).height, 8u);
        // slotShift is the base-two logarithm of the bytes a cell occupies, so shift 2 means 4
        // bytes.
        EXPECT_EQ(1u << sub(i).slotShift, static_cast<uint32_t>(c.slot));
        for (auto [x, y] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {9, 7}, {3, 5}})
            EXPECT_EQ(intAt(index, x, y), c.cellValue) << c.action;
    }
}

// Values are stored with the low byte first and cut to the cell size. 70000 is 0x11170, so two
// bytes keep 0x1170 and the byte read gives 0x70. For 2.5f, 0x40200000, the low two bytes are 0,
// so a two-byte cell ends up as 0.
TEST_F(SubLayerTest, ValuesAreEncodedInTheCellsBytes) {
    struct Case {
        int32_t cellSize;
        Param value;
        int32_t byteValue, intValue;
        uint32_t floatBits;  // of the cell read as a float, with the following cell 0
    };
    const std::vector<Case> cases = {
        {1, I(-1), 255, 255, 0xFFu},
        {1, I(300), 44, 44, 44u},
        {2, I(70000), 0x70, 70000 & 0xFFFF, 70000u & 0xFFFF},
        {4, I(-1), 255, -1, 0xFFFFFFFFu},
        {4, F(2.5f), 0, 1075838976, bitsOf(2.5f)},
        {2, F(2.5f), 0, 0, 0u},  // the float's low two bytes
    };
    // Writing the middle of three cells leaves a neighbour on each side to show a write that
    // spills over.
    addLayer(3, 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int32_t index = static_cast<int32_t>(i);
        host.action(action::kAddSubLayerWithSize, {I(c.cellSize)});
        // The parameter's kind picks the action, since int and float values are set by separate
        // ones.
        const int action = c.value.kind == Param::kFloat ? action::kSetSubLayerFloatValue : action::kSetSubLayerValue;
        host.action(action, {I(index), I(1), I(0), c.value});
        EXPECT_EQ(byteAt(index, 1, 0), c.byteValue) << i;
        EXPECT_EQ(intAt(index, 1, 0), c.intValue) << i;
        EXPECT_EQ(floatBitsAt(index, 1, 0), c.floatBits) << i;
        EXPECT_EQ(intAt(index, 0, 0), 0) << i << ": the neighbour is untouched";
        EXPECT_EQ(intAt(index, 2, 0), 0) << i;
    }
}

TEST_F(SubLayerTest, AFloatReadTakesTheFollowingCellsAndNothingPastTheStorage) {
    addLayer(2, 1);
    host.action(action::kAddMediumSubLayer);
    // The cells hold 0x0000 and 0x4020. Four bytes read from cell 0 span both and make 0x40200000,
    // which is 2.5f. From cell 1 just two bytes remain, and the missing upper half counts as zero,
    // giving 0x4020.
    host.action(action::kSetSubLayerValue, {I(0), I(1), I(0), I(0x4020)});
    EXPECT_EQ(host.expression(expression::kSubLayerFloatVal, cell(0, 0, 0)).asFloat(), 2.5f);
    EXPECT_EQ(floatBitsAt(0, 1, 0), 0x4020u);
}

// Two sizes matter here: the slot, chosen from the whole requested number, and the cell size, of
// which the low byte is kept. A write covers no more than either. A request of 5 gets a 4-byte
// slot and stores four bytes; 259 gets an 8-byte slot but has low byte 3, so 0x11223344 is stored
// as 0x223344.
TEST_F(SubLayerTest, OddCellSizesStayInsideTheirSlots) {
    struct Case {
        int32_t requested;
        // The low byte read back as signed: 200 gives 200 - 256 = -56, and 259 gives 3.
        int32_t cellSizeValue;  // as "SubLayerCellSize(" reads it
        uint32_t slot;
        int32_t intAfterWrite;  // after writing 0x11223344
        int32_t byteOfDefault;  // default value 0x55667788
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 0, 0x88},                // stores nothing, holds the default's low byte
        {3, 3, 2, 0x3344, 0x88},
        {5, 5, 4, 0x11223344, 0x88},
        {8, 8, 8, 0x11223344, 0x88},
        {200, -56, 8, 0x11223344, 0x88},
        {-1, -1, 8, 0x11223344, 0x88},
        {259, 3, 8, 0x223344, 0x88},  // low byte 3: three bytes into an 8-byte slot
        {256, 0, 8, 0, 0},            // low byte 0 in an 8-byte slot: holds and stores nothing
    };
    addLayer(3, 2);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int32_t index = static_cast<int32_t>(i);
        host.action(action::kAddSubLayerWithSizeAndDefault, {I(c.requested), I(0x55667788)});
        EXPECT_EQ(value(expression::kSubLayerCellSize, {I(0), I(index)}), c.cellSizeValue) << c.requested;
        EXPECT_EQ(1u << sub(i).slotShift, c.slot) << c.requested;
        // Taken before the writes, because how much of the default an int read shows depends on
        // the cell size. It is the reference for the neighbour at x 0 further down.
        const int32_t defaultInt = intAt(index, 1, 1);
        host.action(action::kSetSubLayerValue, {I(index), I(1), I(1), I(0x11223344)});
        host.action(action::kSetSubLayerValue, {I(index), I(2), I(1), I(0x11223344)});  // the last cell
        // For a request of 0 the table's int value is not compared; the neighbour and byte checks
        // below still run.
        if (c.requested != 0) {
            EXPECT_EQ(intAt(index, 1, 1), c.intAfterWrite) << c.requested;
        }
        EXPECT_EQ(intAt(index, 0, 1), defaultInt) << c.requested << ": the neighbour is untouched";
        EXPECT_EQ(byteAt(index, 0, 1), c.byteOfDefault) << c.requested;
        host.expression(expression::kSubLayerFloatVal, cell(index, 2, 1));  // never reads past the storage
        // The fill covers the old cells with -1, so the column added by the next resize can match
        // byteOfDefault just by taking the default, not by copying a neighbour.
        host.action(action::kFillSubLayer, {I(index), I(-1)});
        host.action(action::kResizeLayer, {I(4), I(2)});
        EXPECT_EQ(byteAt(index, 3, 1), c.byteOfDefault) << c.requested;
        // Back to 3 by 2, so that the next case starts from the same layer size and (2, 1) is
        // again the last cell.
        host.action(action::kResizeLayer, {I(3), I(2)});
    }
}

// Each sub-layer fills new cells with its own default, 7 or 9, and keeps old values at their
// coordinates: the cell at (1, 1) was written as 100 + 1 + 10 = 111 and still reads 111 after the
// layer grows wider.
TEST_F(SubLayerTest, ResizingTheLayerResizesItsSubLayers) {
    addLayer(2, 2);
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(2), I(7)});
    host.action(action::kAddSmallSubLayerWithDefault, {I(9)});
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) host.action(action::kSetSubLayerValue, {I(0), I(x), I(y), I(100 + x + 10 * y)});
    host.action(action::kResizeLayer, {I(3), I(2)});
    EXPECT_EQ(intAt(0, 0, 0), 100);
    EXPECT_EQ(intAt(0, 1, 1), 111);
    EXPECT_EQ(intAt(0, 2, 0), 7);
    EXPECT_EQ(intAt(0, 2, 1), 7);
    EXPECT_EQ(intAt(1, 2, 1), 9);
    EXPECT_EQ(sub(1).width, 3u);
    // An empty layer frees the cells but keeps the sub-layer and its default. Growing again
    // therefore yields 7 throughout, with none of the earlier values returning.
    host.action(action::kResizeLayer, {I(0), I(0)});
    EXPECT_EQ(sub(0).cells, nullptr);
    EXPECT_EQ(sub(0).width, 0u);
    EXPECT_EQ(sub(0).height, 0u);
    host.action(action::kResizeLayer, {I(2), I(3)});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x) EXPECT_EQ(intAt(0, x, y), 7);
}

TEST_F(SubLayerTest, ResizesInEveryDirectionKeepTheTopLeftBlockOfTilesAndValues) {
    // What each cell should hold is tracked here cell by cell: -1 for a cell that appeared.
    std::vector<std::vector<int32_t>> expected(4, std::vector<int32_t>(5));
    addLayer(5, 4);
    // Both defaults stand apart from the written values, which run from 0 to 34, so a new cell
    // cannot be mistaken for a kept one.
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(4), I(-1)});
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(1), I(0xFF)});
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            expected[y][x] = x + 10 * y;
            setTile(x, y, x, y);
            host.action(action::kSetSubLayerValue, {I(0), I(x), I(y), I(x + 10 * y)});
            host.action(action::kSetSubLayerValue, {I(1), I(x), I(y), I(x + 10 * y)});
        }
    // The sizes mix growing and shrinking, and a value cut off once must not return. After 7x2 and
    // 3x6 a 3 by 2 block of the original remains; 2x9 leaves 2 by 2, and 6x1 leaves the two cells
    // that still hold originals after 9x3.
    for (auto [w, h] : std::vector<std::pair<int32_t, int32_t>>{{7, 2}, {3, 6}, {8, 8}, {2, 9}, {6, 1}, {9, 3}}) {
        host.action(action::kResizeLayer, {I(w), I(h)});
        // The model starts out as all new cells and then copies the overlap of the old and new
        // sizes, independent of how the layer moves its storage.
        std::vector<std::vector<int32_t>> next(h, std::vector<int32_t>(w, -1));
        for (int32_t y = 0; y < h && y < static_cast<int32_t>(expected.size()); ++y)
            for (int32_t x = 0; x < w && x < static_cast<int32_t>(expected[y].size()); ++x) next[y][x] = expected[y][x];
        expected = next;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const int32_t v = expected[y][x];
                // A tile was set to its own coordinates, so the value splits back into them: 34 is
                // column 4, row 3. New cells must hold the empty tile.
                EXPECT_EQ(tileId(0, x, y), v < 0 ? kEmptyId : id(v % 10, v / 10)) << w << "x" << h << " " << x << "," << y;
                EXPECT_EQ(intAt(0, x, y), v) << w << "x" << h << " " << x << "," << y;
                EXPECT_EQ(intAt(1, x, y), v < 0 ? 0xFF : v) << w << "x" << h << " " << x << "," << y;
            }
    }
}

TEST_F(SubLayerTest, RandomizeDrawsWithinTheRange) {
    struct Case {
        int32_t minimum, maximum;
        int32_t low, high;
    };
    // Equal bounds give that value, and a maximum below the minimum gives the minimum in each
    // cell. A range up to 100000 still draws nothing above 32767.
    const std::vector<Case> cases = {{5, 5, 5, 5}, {10, 3, 10, 10}, {0, 100000, 0, 32767}, {-3, 3, -3, 3}};
    addLayer(8, 8);
    host.action(action::kAddLargeSubLayer);
    for (const Case& c : cases) {
        newFrame();
        host.action(action::kRandomizeSubLayer, {I(0), I(c.minimum), I(c.maximum)});
        EXPECT_TRUE(redraw());
        std::set<int32_t> seen;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) seen.insert(intAt(0, x, y));
        // The set is sorted, so its first and last elements are the smallest and largest values
        // drawn.
        EXPECT_GE(*seen.begin(), c.low) << c.minimum << ".." << c.maximum;
        EXPECT_LE(*seen.rbegin(), c.high) << c.minimum << ".." << c.maximum;
        if (c.low != c.high) {
            // Guards against one draw being used for the whole layer: 64 cells should show more
            // than four different values, even from the seven in -3..3.
            EXPECT_GT(seen.size(), 4u);
        }
    }
}

// Links are plain byte indices, so -1 is stored as 255 and 300 as 44. Deleting sub-layer 0 moves
// the others down, 20 to index 0 and 30 to index 1, but the links are not adjusted: the animation
// link stays 2 though indices 0 and 1 are all that remain.
TEST_F(SubLayerTest, DeletionsLeaveTheLinksAlone) {
    addLayer(2, 2);
    for (int32_t d : {10, 20, 30}) host.action(action::kAddSubLayerWithSizeAndDefault, {I(4), I(d)});
    host.action(action::kLinkAnimationSubLayer, {I(2)});
    host.action(action::kLinkTilesetSubLayer, {I(-1)});
    host.action(action::kLinkFrameOffsetSubLayer, {I(300)});
    const Layer& layer = *host.record().currentLayer;
    host.action(action::kDeleteSubLayer, {I(0)});
    EXPECT_EQ(layer.animationLink, 2);
    EXPECT_EQ(layer.tilesetLink, 255);
    EXPECT_EQ(layer.frameOffsetLink, 44);
    EXPECT_EQ(value(expression::kSubLayerCount, {I(0)}), 2);
    EXPECT_EQ(intAt(0, 1, 1), 20);
    EXPECT_EQ(intAt(1, 1, 1), 30);
    // Even with no sub-layer left the link keeps its number, so code that follows a link has to
    // check it against the count.
    host.action(action::kDeleteAllSubLayers);
    EXPECT_EQ(value(expression::kSubLayerCount, {I(0)}), 0);
    EXPECT_EQ(layer.animationLink, 2);
}

TEST_F(SubLayerTest, FillAtCursorIsClippedToTheLayer) {
    struct Case {
        int32_t x, y, width, height;
        std::vector<std::string> rows;
    };
    // The first case spans -1 to 1 on both axes, which leaves cells 0 and 1. The second starts at
    // column 3, row 2 and is cut at the layer's edge. A cursor wholly outside, or with no width,
    // fills nothing.
    const std::vector<Case> cases = {
        {-1, -1, 3, 3, {"##..", "##..", "....", "...."}},
        {3, 2, 5, 5, {"....", "....", "...#", "...#"}},
        {4, 0, 2, 2, {"....", "....", "....", "...."}},
        {-3, 0, 3, 3, {"....", "....", "....", "...."}},
        {1, 1, 0, 2, {"....", "....", "....", "...."}},
    };
    addLayer(4, 4);
    host.action(action::kAddSmallSubLayer);
    host.action(action::kAddLargeSubLayer);
    for (const Case& c : cases) {
        // Both sub-layers are zeroed first, since marks from the previous case would otherwise
        // remain.
        host.action(action::kFillSubLayer, {I(0), I(0)});
        host.action(action::kFillSubLayer, {I(1), I(0)});
        host.action(action::kMoveCursor, {I(c.x), I(c.y)});
        // The last two values are the edges just past the selection, hence x + width: -1 + 3 = 2
        // makes column 1 the last one covered.
        host.action(action::kSelectWithCursor, {I(c.x), I(c.y), I(c.x + c.width), I(c.y + c.height)});
        newFrame();
        host.action(action::kFillSubLayerAtCursor, {I(0), I(9)});
        host.action(action::kFillSubLayerAtCursorFloat, {I(1), F(0.5f)});
        // Filling at the cursor leaves the flag alone, unlike filling a whole sub-layer.
        EXPECT_FALSE(redraw());
        for (int32_t y = 0; y < 4; ++y) {
            std::string row, floatRow;
            for (int32_t x = 0; x < 4; ++x) {
                row += intAt(0, x, y) == 9 ? '#' : '.';
                floatRow += floatBitsAt(1, x, y) == bitsOf(0.5f) ? '#' : '.';
            }
            EXPECT_EQ(row, c.rows[y]) << c.x << "," << c.y;
            EXPECT_EQ(floatRow, c.rows[y]) << c.x << "," << c.y;
        }
    }
}

// One sub-layer exists, so index 0 is valid while 1 and -1 are not, and an action on an invalid
// index must not raise the flag. Setting an int value leaves the flag clear, but setting a float
// raises it, provided the cell lies inside the layer.
TEST_F(SubLayerTest, RedrawFlagAndInvalidIndices) {
    struct Case {
        int action;
        std::vector<Param> params;
        bool redraws;
    };
    const std::vector<Case> cases = {
        {action::kSetSubLayerValue, {I(0), I(0), I(0), I(1)}, false},
        {action::kSetSubLayerFloatValue, {I(0), I(0), I(0), F(1)}, true},
        {action::kSetSubLayerFloatValue, {I(0), I(5), I(0), F(1)}, false},  // outside: not written
        {action::kFillSubLayer, {I(0), I(3)}, true},
        {action::kFillSubLayerFloat, {I(0), F(3)}, true},
        {action::kClearSubLayer, {I(0)}, true},
        {action::kRandomizeSubLayer, {I(0), I(0), I(9)}, true},
        {action::kLinkAnimationSubLayer, {I(0)}, true},
        {action::kLinkTilesetSubLayer, {I(0)}, true},
        {action::kLinkFrameOffsetSubLayer, {I(0)}, true},
        {action::kFillSubLayer, {I(1), I(3)}, false},
        {action::kFillSubLayer, {I(-1), I(3)}, false},
        {action::kClearSubLayer, {I(1)}, false},
        {action::kRandomizeSubLayer, {I(1), I(0), I(9)}, false},
        {action::kSetSubLayerFloatValue, {I(1), I(0), I(0), F(1)}, false},
        {action::kDeleteSubLayer, {I(1)}, false},
        {action::kDeleteSubLayer, {I(0)}, true},
        {action::kDeleteAllSubLayers, {}, true},
    };
    addLayer(2, 2);
    for (const Case& c : cases) {
        // A deletion can leave the layer without sub-layers, so one is added again to keep index 0
        // valid. This comes before newFrame() to stay out of the watched frame.
        if (value(expression::kSubLayerCount, {I(0)}) == 0) host.action(action::kAddSubLayerWithSizeAndDefault, {I(4), I(77)});
        newFrame();
        host.action(c.action, c.params);
        EXPECT_EQ(redraw(), c.redraws) << c.action;
    }
}

// The default of 4 differs from zero, so clearing is shown to restore the default and not to write
// zeros.
TEST_F(SubLayerTest, ClearRestoresTheDefaultAndFillReachesEveryCell) {
    addLayer(3, 3);
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(2), I(4)});
    host.action(action::kFillSubLayer, {I(0), I(123)});
    EXPECT_EQ(intAt(0, 2, 2), 123);
    host.action(action::kClearSubLayer, {I(0)});
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(intAt(0, x, y), 4);
}

TEST_F(SubLayerTest, ReadsOutOfRangeGiveZero) {
    addLayer(2, 2);
    // With a default of 5, a result of 0 cannot come from a real cell.
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(4), I(5)});
    // In order: no such layer, x too large, y too large, no such sub-layer, negative x, negative
    // sub-layer.
    const std::vector<std::vector<Param>> bad = {
        cell(0, 0, 0, 1), cell(0, 2, 0), cell(0, 0, 2), cell(1, 0, 0), cell(0, -1, 0), cell(-1, 0, 0)};
    for (const auto& at : bad) {
        EXPECT_EQ(value(expression::kSubLayerByteVal, at), 0);
        EXPECT_EQ(value(expression::kSubLayerIntVal, at), 0);
        EXPECT_EQ(host.expression(expression::kSubLayerFloatVal, at).asFloat(), 0.0f);
    }
    EXPECT_EQ(value(expression::kSubLayerCount, {I(1)}), 0);
    EXPECT_EQ(value(expression::kSubLayerCellSize, {I(0), I(1)}), 0);
    EXPECT_EQ(value(expression::kSubLayerCellSize, {I(1), I(0)}), 0);
}

TEST_F(SubLayerTest, ActionsWithoutACurrentLayerDoNothing) {
    addLayer(2, 2);
    host.action(action::kAddLargeSubLayer);
    // Index -1 leaves no layer current. The actions after it must do nothing, while the
    // expressions at the end still reach the first layer by its index.
    host.action(action::kSetCurrentLayer, {I(-1)});
    host.action(action::kAddLargeSubLayer);
    host.action(action::kSetSubLayerValue, {I(0), I(0), I(0), I(5)});
    host.action(action::kDeleteAllSubLayers);
    newFrame();
    // With a current layer, linking raises the redraw flag, so a clear flag here shows that the
    // action stopped early.
    host.action(action::kLinkAnimationSubLayer, {I(1)});
    EXPECT_FALSE(redraw());
    EXPECT_EQ(value(expression::kSubLayerCount, {I(0)}), 1);
    EXPECT_EQ(intAt(0, 0, 0), 0);
}

}  // namespace
}  // namespace kesp::test
