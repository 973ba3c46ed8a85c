// Turning every image of a Surface object into a new tileset.
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {


// Runs the action that appends one new tileset for each image of a Surface object, and checks the
// list, the current position and the redraw flag. Every test fills a FakeSurfaceObject on the
// fixture's host and passes its record to the action. The host starts with an empty list and no
// current tileset.
class TilesetsFromSurface : public ::testing::Test {
protected:
    void SetUp() override {
        kespSubstituteReset();
        ASSERT_EQ(host.create(), 0);
    }
    SimHost host;
};

TEST_F(TilesetsFromSurface, EveryImageBecomesATilesetAndTheCurrentOneStays) {
    FakeSurfaceObject surfaces(host);
    // Image k is 2 + 2k wide, 3 + 2k high and filled with k + 1, so the last one, k = 2, is 6 by 7
    // with pixels of 3. The loop below relies on this pattern.
    surfaces.addImage(2, 3, 0x0000FF, 0x000001);
    surfaces.addImage(4, 5, 0x00FF00, 0x000002);
    surfaces.addImage(6, 7, 0xFF0000, 0x000003);
    host.action(action::kAddTileset);
    host.action(action::kAddTileset);
    // Adding made position 1 current; selecting 0 shows that the action neither moves the
    // selection to the end nor to a new tileset.
    host.action(action::kSetCurrentTileset, {I(0)});
    host.action(action::kAssignTilesetPath, {T(u"mine")});
    host.handle();

    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});

    ASSERT_EQ(host.expression(expression::kTilesetCount).raw, 5);
    EXPECT_EQ(host.expression(expression::kCurrentTileset).raw, 0);
    EXPECT_STREQ(host.record().currentTileset->path, "mine");
    EXPECT_EQ(host.record().redraw, 1);
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int32_t k = 0; k < 3; ++k) {
        const Tileset& t = host.record().tilesets->first[2 + k];
        EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(2 + k)}).raw, 2 + 2 * k);
        EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(2 + k)}).raw, 3 + 2 * k);
        // Pixel (1, 2) is the last one of the smallest image, 2 by 3, so it exists in all three.
        EXPECT_EQ(pixelOf(t.image, 1, 2), static_cast<uint32_t>(k + 1));
        EXPECT_EQ(t.transparentColor, colours[k]);
        EXPECT_STREQ(t.path, "");
        EXPECT_NE(t.image, surfaces.image(static_cast<size_t>(k))) << "a copy, not the source";
    }
}

TEST_F(TilesetsFromSurface, AddingTilesetsFromSurfaceKeepsNoCurrentAndSkipsBadImages) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0);
    surfaces.addMissingImage();
    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 2);
    EXPECT_EQ(host.expression(expression::kCurrentTileset).raw, -1);
    // A missing image still gets its tileset, with no image and the default colour, so the new
    // positions keep matching the image positions.
    EXPECT_EQ(host.record().tilesets->first[1].image, nullptr);
    EXPECT_EQ(host.record().tilesets->first[1].transparentColor, 0xFF00FFu);
}

TEST_F(TilesetsFromSurface, AddingTilesetsNeedsASurfaceObjectAndFlagsEvenWithoutImages) {
    FakeSurfaceObject surfaces(host);
    surfaces.identifier() = 0;
    host.handle();
    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});
    EXPECT_EQ(host.record().redraw, 0);
    surfaces.identifier() = FakeSurfaceObject::kIdentifier;
    // With the right identifier but no images, the action adds nothing and still raises the flag.
    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});
    EXPECT_EQ(host.record().redraw, 1);
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 0);
}

}  // namespace
}  // namespace kesp::test
