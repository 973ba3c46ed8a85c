// A sub-layer painted in Tiled is what the game reads. The guide's walls-and-damage map, with
// the value 3 painted into cell (5, 2) of its damage sub-layer in Tiled and saved there (the
// Tiled extension's tests paint it again and hold the file byte for byte), reads 3 in that cell
// through the expression a game uses; every other cell, layer, sub-layer, tileset and property
// reads as in the map before the edit.
#include <gtest/gtest.h>

#include "tests/unit/map_file_fixture.h"

namespace kesp::test {
namespace {

constexpr int32_t kLayer = 0, kDamage = 1, kColumn = 5, kRow = 2;

int32_t damageAt(MapFileHost& map) {
    return map.host.expression(expression::kSubLayerIntVal, {I(kLayer), I(kDamage), I(kColumn), I(kRow)}).raw;
}

TEST(PaintedInTiled, TheGameReadsThePaintedCellAndNothingElseChanged) {
    MapFileHost before, painted;
    const std::vector<int32_t> loaded{condition::kFileLoaded};
    ASSERT_EQ(before.load(KESP_DOCS_DIR "/maps/walls-and-damage.kmap"), loaded);
    ASSERT_EQ(painted.load(KESP_TILED_PAINTED_MAP), loaded);
    EXPECT_EQ(damageAt(before), 0);
    EXPECT_EQ(damageAt(painted), 3);
    // Set back, the painted map holds what the map held before.
    painted.host.action(action::kSetCurrentLayer, {I(kLayer)});
    painted.host.action(action::kSetSubLayerValue, {I(kDamage), I(kColumn), I(kRow), I(0)});
    expectSameContent(before.map(), painted.map());
}

}  // namespace
}  // namespace kesp::test
