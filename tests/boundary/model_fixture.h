#pragma once
// What the map model tests share: a host holding one map object with a few helpers that
// read like game events.
#include <gtest/gtest.h>

#include <vector>

#include "frame/declarations/ace_ids.h"
#include "tests/host/sim_host.h"

namespace kesp::test {


class MapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.create(), 0); }

    int32_t value(int id, std::vector<Param> params = {}) { return host.expression(id, std::move(params)).raw; }
    float floatValue(int id, std::vector<Param> params) { return host.expression(id, std::move(params)).asFloat(); }

    void addLayer(int32_t width, int32_t height) { host.action(action::kAddLayer, {I(width), I(height)}); }
    void setTile(int32_t x, int32_t y, int32_t column, int32_t row) {
        host.action(action::kSetLayerTile, {I(x), I(y), I(column), I(row)});
    }
    // The tile of the given layer as column + 256 x row, -1 outside.
    int32_t tileId(int32_t layer, int32_t x, int32_t y) { return value(expression::kLayerTileId, {I(layer), I(x), I(y)}); }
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
