// Grid sizes are checked before they are allocated, and a refused allocation changes nothing;
// a shrinking grid's memory stays within twice what the grid holds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "model/grid_size.h"
#include "model/layer_grid.h"
#include "model/layer_list.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/sub_layer_ops.h"

namespace kesp {
namespace {

TEST(GridSize, RefusesByteSizesThatDoNotFitIn32Bits) {
    struct Case {
        uint32_t width, height, shift;
        bool fits;
        size_t bytes;
    };
    const std::vector<Case> cases = {
        {60000, 60000, 1, false, 0},
        {46000, 46000, 1, true, 4232000000u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, false, 0},
        {0x80000000u, 1, 1, false, 0},
        {0x7FFFFFFFu, 1, 1, true, 0xFFFFFFFEu},
        {0x20000000u, 1, 3, false, 0},
        {0x1FFFFFFFu, 1, 3, true, 0xFFFFFFF8u},
        {3, 2, 2, true, 24},
    };
    for (const Case& c : cases) {
        size_t bytes = 0;
        EXPECT_EQ(gridByteSize(c.width, c.height, c.shift, bytes), c.fits) << c.width << "x" << c.height;
        if (c.fits) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
}

TEST(SubLayerResize, AnUnallocatableSizeLeavesTheSubLayerAsItWas) {
    SubLayer s = makeSubLayer(8, 3);
    ASSERT_TRUE(resizeSubLayer(s, 2, 2));
    setSubLayerValue(s, 1, 1, 42);
    const SubLayer before = s;
    // 8-byte slots: 30000 x 30000 overflows 32 bits although a tile grid would not;
    // 23000 x 23000 fits in 32 bits but not in the address space.
    for (auto [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{30000, 30000}, {23000, 23000}}) {
        EXPECT_FALSE(resizeSubLayer(s, w, h));
        EXPECT_EQ(s.cells, before.cells);
        EXPECT_EQ(s.width, 2u);
        EXPECT_EQ(s.height, 2u);
    }
    EXPECT_EQ(subLayerInt(s, 1, 1), 42u);
    freeSubLayerCells(s);
}

// A shrink keeps the grid's memory while the smallest power of two of bytes that held the
// grid still holds it, and gives it back past that: shrink after shrink, a grid's block never
// reaches twice the grid's bytes, and what stays in the grid is kept.
TEST(GridResize, ShrinksKeepLessThanTwiceTheGridsBytes) {
    Layer layer = makeLayer();
    ASSERT_TRUE(resizeLayer(layer, 64, 64));  // 8,192 bytes of tiles, 16,384 of cells
    ASSERT_TRUE(addSubLayer(layer, 4, 7));
    layer.tiles[0] = Tile{3, 4};
    const Tile* const firstBlock = layer.tiles;
    size_t slack = 0;  // what the allocator adds to a block, seen once it holds exactly the grid
    for (uint32_t width = 63; width >= 8; --width) {
        ASSERT_TRUE(resizeLayer(layer, width, 64));
        const SubLayer& cells = *layer.subLayers.first;
        const size_t tileBytes = tileGridBytes(layer), cellBytes = cellGridBytes(cells);
        if (width >= 33) {
            EXPECT_EQ(layer.tiles, firstBlock) << width;  // moved inside its own memory
            EXPECT_GE(malloc_usable_size(layer.tiles), 8192u) << width;
        } else if (width == 32) {
            slack = malloc_usable_size(layer.tiles) - tileBytes;
            EXPECT_LT(slack, 64u);
        }
        EXPECT_LT(malloc_usable_size(layer.tiles), 2 * tileBytes + slack) << width;
        EXPECT_LT(malloc_usable_size(cells.cells), 2 * cellBytes + slack) << width;
        EXPECT_EQ(layer.tiles[0].column, 3);
        EXPECT_EQ(subLayerInt(cells, width - 1, 63), 7u);
    }
    destroyLayer(layer);
}

}  // namespace
}  // namespace kesp
