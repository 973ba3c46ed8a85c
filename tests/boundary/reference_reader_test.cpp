// A viewport built separately knows the map object only by byte positions
// (tests/host/reference_reader.h); what it reads must agree with the expressions.
#include "tests/boundary/model_fixture.h"
#include "tests/host/map_invariants.h"
#include "tests/host/reference_reader.h"

namespace kesp::test {
namespace {

// The actions insert, resize, fill and delete in turn, so that layers and sub-layers move in
// memory before the byte positions are read.
TEST_F(MapTest, AReaderByBytePositionAgreesWithTheExpressions) {
    addLayer(5, 4);
    setTile(4, 3, 9, 2);
    host.action(action::kSetLayerOffset, {I(-12), I(30)});
    host.action(action::kAddMediumSubLayer);
    host.action(action::kSetSubLayerValue, {I(0), I(2), I(1), I(4660)});
    host.action(action::kInsertLayer, {I(0), I(3), I(3)});
    host.action(action::kSetLayerWrapping, {I(1), I(0)});
    host.action(action::kSetLayerTileset, {I(2)});
    host.action(action::kAddLargeSubLayer);
    host.action(action::kAddSubLayerWithSize, {I(200)});
    host.action(action::kFillSubLayer, {I(0), I(-5)});
    addLayer(2, 2);
    host.action(action::kFillLayer, {I(1), I(3)});
    host.action(action::kDeleteLayer, {I(0)});
    host.action(action::kSetCurrentLayer, {I(0)});
    host.action(action::kResizeLayer, {I(6), I(5)});
    host.action(action::kSetLayerScrollSpeed, {F(0.25f), F(1)});
    host.action(action::kSetLayerCollisionTileset, {I(4)});
    host.action(action::kSetLayerTileSize, {I(24), I(24)});

    // Checked before single fields are read: the layers found below mean something only if the
    // record as a whole is consistent.
    EXPECT_EQ(readerDisagreement(host), "");
    EXPECT_EQ(brokenInvariant(host.record()), "");
    const std::vector<ReadLayer> layers = readLayers(host.map());
    // Three layers were made and the one at index 0 deleted, so the 5 by 4 layer is first again.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(readAt<const uint8_t*>(host.map(), 404), layers[0].record) << "the current layer at 404";
    EXPECT_EQ(layers[0].width, 6u);
    // The resize widened the rows from 5 to 6, so tile (4, 3) moved to index 4 + 3 * 6 = 22, at
    // two bytes per tile.
    EXPECT_EQ(layers[0].tiles[(4 + 3 * 6) * 2], 9);
    // Cell (2, 1) is also counted in rows of 6. 4660 is 0x1234, and the second byte of the cell is
    // its high one, 0x12.
    EXPECT_EQ(layers[0].subLayers[0].cells[(2 + 1 * 6) * 2 + 1], 4660 >> 8);
    EXPECT_EQ(layers[1].tiles[0], 1);
}

}  // namespace
}  // namespace kesp::test
