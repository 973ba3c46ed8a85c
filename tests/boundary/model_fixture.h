#pragma once
// What the map model tests share: the ids of the actions, conditions and expressions they
// call, and a host holding one map object with a few helpers that read like game events.
#include <gtest/gtest.h>

#include <vector>

#include "tests/host/sim_host.h"

namespace kesp::test {

namespace act {
enum : int {
    kSetTileSize = 0, kResizeLayer = 1, kSetScroll = 2, kSetCursorPattern = 5, kClearAtCursor = 6,
    kSetTile = 7, kSetCurrentLayer = 8, kSetWrapping = 9, kSetOffset = 10, kFillWithMethod = 13,
    kSetCollisionTileset = 15, kSetVisible = 18, kSetOpacity = 19, kSelectTilesetRange = 20,
    kClearTile = 23, kFillArea = 24, kPlaceAtCursor = 28, kAddLayer = 29, kPlaceAt = 32,
    kResizeCursor = 33, kMoveCursor = 35, kSelectTilesetTile = 36, kSetTileset = 37, kPaste = 38,
    kMaximizeCursor = 39, kDeleteLayer = 42, kDeleteAllLayers = 44, kClearLayer = 45, kFillLayer = 46,
    kSelectWithCursor = 47, kAddSmallSub = 48, kFillSubAtCursor = 49, kAddSubSizeDefault = 58,
    kSetSubValue = 59, kAddMediumSub = 60, kAddLargeSub = 61, kAddSmallSubDefault = 62,
    kAddSubSize = 63, kSetSubFloat = 64, kFillSub = 65, kFillSubFloat = 66, kClearSub = 67,
    kLinkAnimation = 68, kLinkTileset = 69, kFillSubAtCursorFloat = 70, kRandomizeSub = 71,
    kLinkFrameOffset = 72, kInsertLayer = 73, kDeleteAllSubs = 74, kDeleteSub = 75,
};
}  // namespace act

namespace cond {
enum : int { kTileTilesetX = 5, kTileTilesetY = 6, kTileId = 7 };
}

namespace expr {
enum : int {
    kLayerWidth = 2, kLayerHeight = 3, kWrapX = 4, kWrapY = 5, kOffsetX = 6, kOffsetY = 7,
    kScrollX = 8, kScrollY = 9, kTileWidth = 10, kTileHeight = 11, kTilesetX = 12, kTilesetY = 13,
    kLayerTile = 14, kLayerCount = 15, kLayerTileId = 17, kSubByte = 23, kSubInt = 24,
    kSubFloat = 25, kSubCount = 26, kSubCellSize = 27, kCursorX = 28, kCursorY = 29,
    kCursorWidth = 30, kCursorHeight = 31, kLayerTileset = 32, kLayerCollTileset = 33,
    kCurrentLayer = 34,
};
}  // namespace expr

class MapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }

    int32_t value(int id, std::vector<Param> params = {}) { return host.expression(id, std::move(params)).raw; }
    float floatValue(int id, std::vector<Param> params) { return host.expression(id, std::move(params)).asFloat(); }

    void addLayer(int32_t width, int32_t height) { host.action(act::kAddLayer, {I(width), I(height)}); }
    void setTile(int32_t x, int32_t y, int32_t column, int32_t row) {
        host.action(act::kSetTile, {I(x), I(y), I(column), I(row)});
    }
    // The tile of the given layer as column + 256 x row, -1 outside.
    int32_t tileId(int32_t layer, int32_t x, int32_t y) { return value(expr::kLayerTileId, {I(layer), I(x), I(y)}); }
    // One row of tile ids of a layer.
    std::vector<int32_t> rowIds(int32_t layer, int32_t y, int32_t width) {
        std::vector<int32_t> ids;
        for (int32_t x = 0; x < width; ++x) ids.push_back(tileId(layer, x, y));
        return ids;
    }
    // Clears the redraw flag as a new frame does, so a test sees what the next call sets.
    void newFrame() { host.handle(); }
    bool redraw() { return host.record().redraw != 0; }

    SimHost host;
};

constexpr int32_t kEmptyId = 0xFFFF;
inline int32_t id(int32_t column, int32_t row) { return column + 256 * row; }

}  // namespace kesp::test
