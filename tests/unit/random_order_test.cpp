// Random placement and sub-layer randomising visit cells in memory order but must hand out
// the generator's draws column by column, top to bottom. These tests replay the draws in
// that order, one cell at a time, and compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/layer_grid.h"
#include "model/layer_list_ops.h"
#include "model/placement.h"
#include "model/random_generator.h"
#include "model/sub_layer_ops.h"

namespace kesp {
namespace {

TEST(RandomGenerator, StartsAtOneWithTheKnownSequence) {
    RandomGenerator g;
    const std::vector<uint32_t> expected = {41, 18467, 6334, 26500, 19169, 15724};
    for (uint32_t e : expected) EXPECT_EQ(g.next(), e);
}

TEST(RandomGenerator, AJumpEqualsThatManySteps) {
    for (uint64_t steps : {0ull, 1ull, 2ull, 7ull, 1000ull, 65537ull}) {
        RandomGenerator stepped{12345};
        for (uint64_t i = 0; i < steps; ++i) stepped.next();
        EXPECT_EQ(RandomJump::over(steps).apply(12345), stepped.state) << steps;
    }
}

struct LayerHolder {
    Layer layer = makeLayer();
    LayerHolder(uint32_t w, uint32_t h) { resizeLayer(layer, w, h); }
    ~LayerHolder() {
        std::free(layer.tiles);
        for (SubLayer* s = layer.subLayers.first; s != layer.subLayers.last; ++s) std::free(s->cells);
        arrayFreeStorage(layer.subLayers);
    }
    Tile at(uint32_t x, uint32_t y) const { return layer.tiles[x + y * layer.width]; }
};

// The placement rule for one axis, written as a game maker reads it.
uint8_t axisByte(uint8_t l, uint8_t r, uint8_t pattern, int32_t i, int32_t last, RandomGenerator& g) {
    const int32_t d = r - l;
    if (d == 0) return l;
    if (pattern == kPatternRepeat) return static_cast<uint8_t>(l + i <= r ? l + i : r);
    if (pattern == kPatternBox) return static_cast<uint8_t>(i == 0 ? l : (i == last && last >= 1) ? l + 2 : l + 1);
    if (d + 1 == 0) return l;
    if (pattern == kPatternRandom) return static_cast<uint8_t>(l + static_cast<int32_t>(g.next()) % (d + 1));
    return static_cast<uint8_t>(l + i % (d + 1));
}

TEST(RandomOrder, PlacementMatchesDrawsTakenColumnByColumn) {
    struct Case {
        uint8_t l, t, r, b, px, py;
        int32_t x, y, w, h;
    };
    const std::vector<Case> cases = {
        {0, 0, 3, 5, 3, 3, 0, 0, 7, 5},     // both axes draw
        {2, 0, 6, 0, 3, 0, -2, 1, 9, 4},    // columns only, clipped at the left
        {0, 10, 0, 13, 1, 3, 1, -3, 5, 9},  // rows only, columns repeat
        {9, 1, 3, 8, 3, 2, 2, 2, 40, 40},   // reversed columns draw, rows box, clipped at the right
        {5, 5, 4, 9, 3, 3, 0, 0, 3, 3},     // a width-0 column selection draws nothing
    };
    for (const Case& c : cases) {
        LayerHolder fast(10, 8), slow(10, 8);
        const TileCursor cursor{c.x, c.y, c.w, c.h, c.l, c.t, c.r, c.b, c.px, c.py};
        RandomGenerator g1{777}, g2{777};
        placeTiles(fast.layer, cursor, c.x, c.y, g1);
        const int32_t x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
        const int32_t nx = std::min<int32_t>(10, c.x + c.w) - x0 - 1, ny = std::min<int32_t>(8, c.y + c.h) - y0 - 1;
        for (int32_t i = 0; i <= nx; ++i)
            for (int32_t j = 0; j <= ny; ++j) {
                const uint8_t column = axisByte(c.l, c.r, c.px, i, nx, g2);
                const uint8_t row = axisByte(c.t, c.b, c.py, j, ny, g2);
                slow.layer.tiles[(x0 + i) + (y0 + j) * 10] = Tile{column, row};
            }
        EXPECT_EQ(g1.state, g2.state) << "same number of draws";
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 10; ++x) {
                EXPECT_EQ(fast.at(x, y).column, slow.at(x, y).column) << x << "," << y;
                EXPECT_EQ(fast.at(x, y).row, slow.at(x, y).row) << x << "," << y;
            }
    }
}

TEST(RandomOrder, RandomizeMatchesDrawsTakenColumnByColumn) {
    for (int32_t cellSize : {1, 2, 4}) {
        SubLayer s = makeSubLayer(cellSize, 0);
        ASSERT_TRUE(resizeSubLayer(s, 7, 5));
        RandomGenerator g1{99}, g2{99};
        randomizeSubLayer(s, -100, 1000, g1);
        for (uint32_t x = 0; x < 7; ++x)
            for (uint32_t y = 0; y < 5; ++y) {
                const uint32_t expected = static_cast<uint32_t>(-100 + static_cast<int32_t>(g2.next() % 1101));
                const uint32_t mask = cellSize == 4 ? 0xFFFFFFFFu : (1u << (8 * cellSize)) - 1;
                EXPECT_EQ(subLayerInt(s, x, y), expected & mask) << x << "," << y;
            }
        EXPECT_EQ(g1.state, g2.state);
        freeSubLayerCells(s);
    }
}

}  // namespace
}  // namespace kesp
