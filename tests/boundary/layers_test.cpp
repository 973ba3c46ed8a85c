// Layers and the tile grid, through the exports as a game's events reach them.
#include <cstring>

#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

using LayerTest = MapTest;

// The default tile size comes from the edit data given at creation, so values other than 16 are
// used to tell it from a fixed size. Adding a layer also makes it current and asks for a redraw.
TEST_F(LayerTest, NewLayerHasTheRecordValuesAndTheMapsDefaultTileSize) {
    EditData edit = SimHost::defaultEditData();
    writeU16(edit.defaultTileWidth, 32);
    edit.defaultTileHeight = 24;
    ASSERT_EQ(host.create(edit), 0);
    addLayer(3, 2);
    EXPECT_TRUE(redraw());
    EXPECT_EQ(value(expression::kLayerCount), 1);
    EXPECT_EQ(value(expression::kCurrentLayer), 0);
    const std::vector<std::pair<int, int32_t>> fields = {
        {expression::kLayerWidth, 3}, {expression::kLayerHeight, 2}, {expression::kLayerWrapX, 0}, {expression::kLayerWrapY, 0},
        {expression::kLayerOffsetX, 0}, {expression::kLayerOffsetY, 0}, {expression::kLayerTileWidth, 32}, {expression::kLayerTileHeight, 24},
        {expression::kLayerTileset, 0}, {expression::kLayerCollTileset, 255}};
    for (auto [id, expected] : fields) EXPECT_EQ(value(id, {I(0)}), expected) << id;
    EXPECT_EQ(floatValue(expression::kLayerScrollX, {I(0)}), 1.0f);
    EXPECT_EQ(floatValue(expression::kLayerScrollY, {I(0)}), 1.0f);
    // Fields the test does not read through an expression are checked in the record. The value 255
    // in the link fields is what a new layer starts with.
    const Layer& layer = *host.record().currentLayer;
    EXPECT_EQ(layer.visible, 1);
    EXPECT_EQ(layer.opacity, 1.0f);
    EXPECT_EQ(layer.tilesetLink, 255);
    EXPECT_EQ(layer.animationLink, 255);
    EXPECT_EQ(layer.frameOffsetLink, 255);
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(rowIds(0, y, 3), std::vector<int32_t>(3, kEmptyId));
}

// Growing changes the row length, so the old rows have to be copied one by one: a plain block copy
// would move tile (0, 1) into the first row. The four different tiles would reveal that.
TEST_F(LayerTest, ResizeKeepsTheTopLeftContentAndEmptiesNewCells) {
    addLayer(2, 2);
    setTile(0, 0, 1, 1);
    setTile(1, 0, 2, 1);
    setTile(0, 1, 1, 2);
    setTile(1, 1, 2, 2);
    host.action(action::kResizeLayer, {I(3), I(3)});
    EXPECT_EQ(rowIds(0, 0, 3), (std::vector<int32_t>{id(1, 1), id(2, 1), kEmptyId}));
    EXPECT_EQ(rowIds(0, 1, 3), (std::vector<int32_t>{id(1, 2), id(2, 2), kEmptyId}));
    EXPECT_EQ(rowIds(0, 2, 3), std::vector<int32_t>(3, kEmptyId));
    host.action(action::kResizeLayer, {I(1), I(1)});
    EXPECT_EQ(value(expression::kLayerWidth, {I(0)}), 1);
    EXPECT_EQ(tileId(0, 0, 0), id(1, 1));
    // After shrinking, the cell at column 1 is outside the layer and reads as -1, not as an empty
    // tile.
    EXPECT_EQ(tileId(0, 1, 0), -1);
}

// One zero side empties both, so a size of 0 by 5 is stored as 0 by 0 with no tile storage. The
// layer can still grow again from there, and its cells then start out empty.
TEST_F(LayerTest, ResizeToAZeroSideLeavesNoCells) {
    addLayer(2, 2);
    host.action(action::kResizeLayer, {I(0), I(5)});
    const Layer& layer = *host.record().currentLayer;
    EXPECT_EQ(layer.width, 0u);
    EXPECT_EQ(layer.height, 0u);
    EXPECT_EQ(layer.tiles, nullptr);
    host.action(action::kResizeLayer, {I(3), I(2)});
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(rowIds(0, y, 3), std::vector<int32_t>(3, kEmptyId));
}

// Unchanged pointers show that neither the tiles nor the sub-layer cells were allocated anew.
TEST_F(LayerTest, ResizeToTheSameSizeTouchesNothing) {
    addLayer(2, 2);
    host.action(action::kAddLargeSubLayer);
    const Layer& layer = *host.record().currentLayer;
    const Tile* tiles = layer.tiles;
    const uint8_t* cells = layer.subLayers.first->cells;
    host.action(action::kResizeLayer, {I(2), I(2)});
    EXPECT_EQ(layer.tiles, tiles);
    EXPECT_EQ(layer.subLayers.first->cells, cells);
}

// The new storage for the tiles and for each sub-layer must be obtained before anything is
// replaced. Otherwise a failure half way would leave a layer whose size no longer matches its
// cells.
TEST_F(LayerTest, AResizeThatCannotBeAllocatedLeavesLayerAndSubLayersAsTheyWere) {
    addLayer(3, 2);
    setTile(2, 1, 7, 8);
    // The second parameter is the value new cells start with; the read of cell (0, 0) at the end
    // expects this 5.
    host.action(action::kAddSubLayerWithSizeAndDefault, {I(8), I(5)});
    host.action(action::kSetSubLayerValue, {I(0), I(1), I(1), I(99)});
    const Layer& layer = *host.record().currentLayer;
    const Tile* tiles = layer.tiles;
    // A copy of the sub-layer record, including its cell pointer, so the byte comparison below
    // also notices a replaced buffer.
    const SubLayer before = *layer.subLayers.first;
    // Byte sizes above 4 GiB, one that fits in 32 bits but not in the address space, and
    // negative sizes, which read as sizes above 2^31.
    const std::vector<std::pair<int32_t, int32_t>> sizes = {
        {60000, 60000}, {46000, 46000}, {-1, 2}, {2, -1}, {0x40000000, 4}};
    // The products must not be computed in 32 bits. 0x40000000 by 4 is 2^32 cells, which would
    // wrap to 0 and look like a tiny layer that is easy to allocate.
    for (auto [w, h] : sizes) {
        host.action(action::kResizeLayer, {I(w), I(h)});
        EXPECT_EQ(layer.width, 3u) << w << "x" << h;
        EXPECT_EQ(layer.height, 2u);
        EXPECT_EQ(layer.tiles, tiles);
        EXPECT_EQ(std::memcmp(layer.subLayers.first, &before, sizeof before), 0);
    }
    EXPECT_EQ(tileId(0, 2, 1), id(7, 8));
    EXPECT_EQ(value(expression::kSubLayerIntVal, {I(0), I(0), I(1), I(1)}), 99);
    EXPECT_EQ(value(expression::kSubLayerIntVal, {I(0), I(0), I(0), I(0)}), 5);
}

// Unlike a failed resize, a failed add still changes the list: the layer is counted and becomes
// current, but has size 0 and no tiles.
TEST_F(LayerTest, AnAddedLayerThatCannotBeAllocatedIsAddedEmpty) {
    addLayer(46000, 46000);
    EXPECT_EQ(value(expression::kLayerCount), 1);
    EXPECT_EQ(value(expression::kCurrentLayer), 0);
    EXPECT_EQ(value(expression::kLayerWidth, {I(0)}), 0);
    EXPECT_EQ(host.record().currentLayer->tiles, nullptr);
}

// A tile keeps the low byte of its column and row. The id is column + 256 * row, so (255, 5) gives
// 255 + 1280 = 1535. The decimal form is 1000 * column + row, so (300, 2), stored as (44, 2),
// gives 44002. A single coordinate of 255 reads as -1, but the decimal form becomes -1 only when
// both are 255: (7, -1) gives 7255.
TEST_F(LayerTest, TileBytesAreTruncatedAndReadBackByEveryExpression) {
    struct Case {
        int32_t column, row;
        int32_t tilesetX, tilesetY, decimal, tileId;
    };
    const std::vector<Case> cases = {
        {3, 4, 3, 4, 3004, id(3, 4)},
        {-1, -1, -1, -1, -1, kEmptyId},
        {300, 2, 44, 2, 44002, id(44, 2)},
        {255, 5, -1, 5, 255005, 1535},
        {7, -1, 7, -1, 7255, id(7, 255)},
        {256, 511, 0, -1, 255, id(0, 255)},
    };
    addLayer(2, 2);
    for (const Case& c : cases) {
        setTile(1, 1, c.column, c.row);
        const std::vector<Param> at = {I(0), I(1), I(1)};
        EXPECT_EQ(value(expression::kLayerTilesetX, at), c.tilesetX) << c.column << "," << c.row;
        EXPECT_EQ(value(expression::kLayerTilesetY, at), c.tilesetY) << c.column << "," << c.row;
        EXPECT_EQ(value(expression::kLayerTile, at), c.decimal) << c.column << "," << c.row;
        EXPECT_EQ(value(expression::kLayerTileId, at), c.tileId) << c.column << "," << c.row;
        // These conditions return the value itself and not just true or false, so they can be
        // compared with the same expected numbers.
        EXPECT_EQ(host.condition(condition::kLayerTileTilesetX, {I(0), I(1), I(1), I(0)}), c.tilesetX);
        EXPECT_EQ(host.condition(condition::kLayerTileTilesetY, {I(0), I(1), I(1), I(0)}), c.tilesetY);
        EXPECT_EQ(host.condition(condition::kLayerTileId, {I(0), I(1), I(1), I(0)}), c.tileId);
    }
}

// Sizes, offsets, wrapping and scroll speeds fall back to 0, but tileset numbers fall back to -1,
// because 0 is a valid tileset.
TEST_F(LayerTest, ReadsOfAMissingLayerOrCellGiveNeutralValues) {
    addLayer(2, 2);
    setTile(0, 0, 1, 1);
    host.action(action::kAddLayer, {I(0), I(0)});  // a layer without cells
    for (int32_t layer : {-1, 2, 99}) {
        for (int e : {expression::kLayerWidth, expression::kLayerHeight, expression::kLayerWrapX, expression::kLayerWrapY, expression::kLayerOffsetX,
                      expression::kLayerOffsetY, expression::kLayerTileWidth, expression::kLayerTileHeight})
            EXPECT_EQ(value(e, {I(layer)}), 0) << e;
        EXPECT_EQ(floatValue(expression::kLayerScrollX, {I(layer)}), 0.0f);
        EXPECT_EQ(floatValue(expression::kLayerScrollY, {I(layer)}), 0.0f);
        EXPECT_EQ(value(expression::kLayerTileset, {I(layer)}), -1);
        EXPECT_EQ(value(expression::kLayerCollTileset, {I(layer)}), -1);
    }
    // In turn: a column and a row just past the edge, a negative column, a cell of the layer
    // without cells, and a negative layer index.
    const std::vector<std::vector<Param>> badCells = {
        {I(0), I(2), I(0)}, {I(0), I(0), I(2)}, {I(0), I(-1), I(0)}, {I(1), I(0), I(0)}, {I(-1), I(0), I(0)}};
    for (const auto& at : badCells) {
        for (int e : {expression::kLayerTilesetX, expression::kLayerTilesetY, expression::kLayerTile, expression::kLayerTileId})
            EXPECT_EQ(value(e, at), -1) << e;
        EXPECT_EQ(host.condition(condition::kLayerTileTilesetX, {at[0], at[1], at[2], I(0)}), -1);
        EXPECT_EQ(host.condition(condition::kLayerTileTilesetY, {at[0], at[1], at[2], I(0)}), -1);
        // For a missing cell the id condition gives the empty tile's id, whereas the id expression
        // above gives -1.
        EXPECT_EQ(host.condition(condition::kLayerTileId, {at[0], at[1], at[2], I(0)}), kEmptyId);
    }
}

// Offsets are signed 16-bit values: 40000 wraps to 40000 - 65536 = -25536, and -40000 to 25536.
// Tile sizes keep their low 16 bits, so 70000 becomes 4464, and 0 is accepted. Wrapping turns any
// nonzero number into 1, and tileset numbers keep their low byte, so 300 becomes 44. Scroll speeds
// are stored as given, negative ones included.
TEST_F(LayerTest, SettingsAreStoredAsTheActionsDefine) {
    addLayer(1, 1);
    host.action(action::kSetLayerOffset, {I(40000), I(-40000)});
    host.action(action::kSetLayerTileSize, {I(70000), I(0)});
    host.action(action::kSetLayerWrapping, {I(5), I(0)});
    host.action(action::kSetLayerTileset, {I(300)});
    host.action(action::kSetLayerCollisionTileset, {I(-1)});
    host.action(action::kSetLayerScrollSpeed, {F(0.5f), F(-2.0f)});
    EXPECT_EQ(value(expression::kLayerOffsetX, {I(0)}), -25536);
    EXPECT_EQ(value(expression::kLayerOffsetY, {I(0)}), 25536);
    EXPECT_EQ(value(expression::kLayerTileWidth, {I(0)}), 70000 - 65536);
    EXPECT_EQ(value(expression::kLayerTileHeight, {I(0)}), 0);
    EXPECT_EQ(value(expression::kLayerWrapX, {I(0)}), 1);
    EXPECT_EQ(value(expression::kLayerWrapY, {I(0)}), 0);
    EXPECT_EQ(value(expression::kLayerTileset, {I(0)}), 44);
    EXPECT_EQ(value(expression::kLayerCollTileset, {I(0)}), 255);
    EXPECT_EQ(floatValue(expression::kLayerScrollX, {I(0)}), 0.5f);
    EXPECT_EQ(floatValue(expression::kLayerScrollY, {I(0)}), -2.0f);
    const Layer& layer = *host.record().currentLayer;
    // Opacity is clamped to the range from 0 to 1.
    for (auto [given, stored] : std::vector<std::pair<float, float>>{{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}}) {
        host.action(action::kSetLayerOpacity, {F(given)});
        EXPECT_EQ(layer.opacity, stored) << given;
    }
    // Visibility is stored as 0 or 1, so -7 becomes 1 and not its low byte.
    for (auto [given, stored] : std::vector<std::pair<int32_t, uint8_t>>{{0, 0}, {-7, 1}, {1, 1}}) {
        host.action(action::kSetLayerVisible, {I(given)});
        EXPECT_EQ(layer.visible, stored) << given;
    }
}

TEST_F(LayerTest, ActionsWithoutACurrentLayerDoNothingAndSetNoFlag) {
    addLayer(2, 2);
    // An index past the end does not keep the earlier choice: it leaves the map without a current
    // layer, which is the state the calls below need.
    host.action(action::kSetCurrentLayer, {I(5)});
    EXPECT_EQ(value(expression::kCurrentLayer), -1);
    // Adding the layer had set the redraw flag; it must be cleared before the calls can show that
    // they leave it alone.
    newFrame();
    const std::vector<std::pair<int, std::vector<Param>>> calls = {
        {action::kSetLayerTileSize, {I(1), I(1)}}, {action::kResizeLayer, {I(5), I(5)}},
        {action::kSetLayerScrollSpeed, {F(2), F(2)}}, {action::kSetLayerTile, {I(0), I(0), I(1), I(1)}},
        {action::kSetLayerWrapping, {I(1), I(1)}}, {action::kSetLayerOffset, {I(3), I(3)}},
        {action::kSetLayerCollisionTileset, {I(3)}}, {action::kSetLayerVisible, {I(0)}}, {action::kSetLayerOpacity, {F(0.5f)}},
        {action::kClearLayerTile, {I(0), I(0)}}, {action::kFillLayerArea, {I(0), I(0), I(1), I(1), I(2), I(2)}},
        {action::kSetLayerTileset, {I(3)}}, {action::kFillLayer, {I(1), I(1)}}, {action::kClearLayer, {}}};
    for (const auto& [id, params] : calls) {
        host.action(id, params);
        EXPECT_FALSE(redraw()) << id;
    }
    // The layer still exists, so these reads show that the actions did not fall back to the only
    // layer in the list.
    EXPECT_EQ(value(expression::kLayerWidth, {I(0)}), 2);
    EXPECT_EQ(value(expression::kLayerTileWidth, {I(0)}), 16);
    EXPECT_EQ(value(expression::kLayerOffsetX, {I(0)}), 0);
    EXPECT_EQ(tileId(0, 0, 0), kEmptyId);
}

TEST_F(LayerTest, RedrawFlagFollowsEachAction) {
    struct Case {
        int id;
        std::vector<Param> params;
        bool redraws;
    };
    // The cases run on one 4 by 4 layer. Setting a tile outside it raises the flag, but clearing
    // one there does not. Clearing the whole layer does not raise it either, though filling it
    // does. An area whose first corner lies right of its second covers no cells and asks for
    // nothing.
    const std::vector<Case> cases = {
        {action::kSetLayerTile, {I(-1), I(0), I(1), I(1)}, true},  // outside, flag all the same
        {action::kClearLayerTile, {I(-1), I(0)}, false},
        {action::kClearLayerTile, {I(0), I(0)}, true},
        {action::kSetCurrentLayer, {I(0)}, false},
        {action::kClearLayer, {}, false},
        {action::kFillLayer, {I(1), I(2)}, true},
        {action::kFillLayerArea, {I(3), I(0), I(1), I(3), I(1), I(1)}, false},
        {action::kFillLayerArea, {I(0), I(0), I(0), I(0), I(1), I(1)}, true},
        {action::kDeleteLayer, {I(5)}, false},
        {action::kDeleteAllLayers, {}, false},
    };
    for (const Case& c : cases) {
        // The layer is added before newFrame, because adding one sets the flag itself and would
        // hide what the action does.
        if (value(expression::kLayerCount) == 0) addLayer(4, 4);
        newFrame();
        host.action(c.id, c.params);
        EXPECT_EQ(redraw(), c.redraws) << c.id;
    }
}

// Three by two cells are checked row by row, so a fill that mixes up width and height would miss
// some. The stored pair is (255, 44), from -1 and 300.
TEST_F(LayerTest, FillAndClearTouchEveryCell) {
    addLayer(3, 2);
    host.action(action::kFillLayer, {I(-1), I(300)});
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(rowIds(0, y, 3), std::vector<int32_t>(3, id(255, 44)));
    host.action(action::kClearLayer);
    for (int32_t y = 0; y < 2; ++y) EXPECT_EQ(rowIds(0, y, 3), std::vector<int32_t>(3, kEmptyId));
}

// The area is cut to the layer's bounds and includes both corners: (2, 3) to (9, 9) covers columns
// 2 and 3 of row 3. Corners in the wrong order are not swapped, so x from 3 to 1 fills nothing. In
// the last case a width computed as x2 - x1 + 1 would overflow 32 bits, so the corners have to be
// clipped before any such sum.
TEST_F(LayerTest, FillAreaIsClippedToTheLayerWithAnInclusiveCorner) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::vector<std::string> rows;  // '#' filled
    };
    const std::vector<Case> cases = {
        {-5, -5, 2, 100, {"###.", "###.", "###.", "###."}},
        {0, 0, 1, 1, {"##..", "##..", "....", "...."}},
        {3, 0, 1, 3, {"....", "....", "....", "...."}},
        {2, 3, 9, 9, {"....", "....", "....", "..##"}},
        {4, 0, 9, 9, {"....", "....", "....", "...."}},
        {0, 0, -1, 3, {"....", "....", "....", "...."}},
        {INT32_MIN, INT32_MIN, INT32_MAX, 0, {"####", "....", "....", "...."}},
    };
    addLayer(4, 4);
    for (const Case& c : cases) {
        // Clearing between cases keeps cells filled by an earlier area from counting for the next
        // one.
        host.action(action::kClearLayer);
        host.action(action::kFillLayerArea, {I(c.x1), I(c.y1), I(c.x2), I(c.y2), I(1), I(2)});
        for (int32_t y = 0; y < 4; ++y) {
            std::string row;
            for (int32_t x = 0; x < 4; ++x) row += tileId(0, x, y) == id(1, 2) ? '#' : '.';
            EXPECT_EQ(row, c.rows[y]) << c.x1 << "," << c.y1 << " => " << c.x2 << "," << c.y2;
        }
    }
}

// With a current layer that has no cells, the fills find nothing to change, so they leave the flag
// unset and allocate no tiles.
TEST_F(LayerTest, FillsOfALayerWithoutCellsSetNoFlag) {
    addLayer(0, 0);
    newFrame();
    host.action(action::kFillLayerArea, {I(0), I(0), I(1), I(1), I(1), I(1)});
    host.action(action::kFillLayer, {I(1), I(1)});
    host.action(action::kClearLayer);
    EXPECT_FALSE(redraw());
    EXPECT_EQ(host.record().currentLayer->tiles, nullptr);
}

}  // namespace
}  // namespace kesp::test
