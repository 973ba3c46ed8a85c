// Grid sizes are checked before they are allocated, and a refused allocation changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "model/grid_size.h"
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

}  // namespace
}  // namespace kesp
