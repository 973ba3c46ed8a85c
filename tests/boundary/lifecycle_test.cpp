// Creating a map object with tilesets from the image bank, and destroying it.
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "model/plain_object.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {


// Bank image for slot i: (i + 1) x (i + 2) pixels of colour 0x10 * i, its own transparent
// colour; ids start at 100 so an id never equals its slot.
uint16_t bankId(uint32_t slot) { return static_cast<uint16_t>(100 + slot); }
// Slot 0 gives plain 0 and slot 15 gives 0xF0, so the value stays in the lowest byte.
// bankTransparent runs from 0x010000 to 0x100000, so an image's pixels never equal its own
// transparent colour.
uint32_t bankColour(uint32_t slot) { return 0x000010u * slot; }
uint32_t bankTransparent(uint32_t slot) { return 0x010000u * (slot + 1); }

void fillBank() {
    kespSubstituteReset();
    for (uint32_t slot = 0; slot < 16; ++slot) {
        // Width and height differ by one in each image, so swapped dimensions would show in the
        // size checks. Slot 2 is 3 x 4 and needs 12 pixels.
        const int32_t w = static_cast<int32_t>(slot + 1), h = static_cast<int32_t>(slot + 2);
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h), bankColour(slot));
        kespSubstituteAddBankImage(bankId(slot), w, h, pixels.data(), bankTransparent(slot));
    }
}

EditData withSlots(uint32_t count) {
    EditData e = SimHost::defaultEditData();
    // The count sits in the low five bits beside the fixed 0x60: 3 gives 0x63, 16 gives 0x70 and
    // 31 gives 0x7F. A larger count would run into the upper bits.
    e.flags = static_cast<uint8_t>(0x60 | count);
    // All sixteen ids are filled whatever the count, so only the count decides how many tilesets
    // appear.
    for (uint32_t slot = 0; slot < 16; ++slot) writeU16(e.imageIds[slot], bankId(slot));
    return e;
}

TEST(Lifecycle, EachImageSlotGivesATilesetWithTheBankImage) {
    for (uint32_t count : {0u, 3u, 16u}) {
        fillBank();
        // The baseline is read after the bank is filled and before the host exists, so later
        // checks compare differences and not absolute numbers.
        const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
        SimHost host;
        ASSERT_EQ(host.create(withSlots(count)), 0);
        EXPECT_EQ(host.expression(expression::kTilesetCount).raw, static_cast<int32_t>(count));
        EXPECT_EQ(host.expression(expression::kCurrentTileset).raw, count ? 0 : -1);
        EXPECT_EQ(host.record().currentTileset, count ? host.record().tilesets->first : nullptr);
        for (uint32_t slot = 0; slot < count; ++slot) {
            const Tileset& t = host.record().tilesets->first[slot];
            const auto i = static_cast<int32_t>(slot);
            EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(i)}).raw, i + 1) << slot;
            EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(i)}).raw, i + 2) << slot;
            // The pixel read is the bottom right one, for slot 2 (2, 3) of a 3 x 4 image, so an
            // image cut short would not pass.
            EXPECT_EQ(pixelOf(t.image, i, i + 1), bankColour(slot)) << slot;
            EXPECT_EQ(t.transparentColor, bankTransparent(slot)) << slot;
            EXPECT_EQ(kespSurfaceTransparentColor(t.image), bankTransparent(slot)) << slot;
            EXPECT_STREQ(t.path, "") << slot;
            EXPECT_EQ(t.derivedImage, nullptr) << slot;
            EXPECT_EQ(t.windowValue, kespWindowSurfaceValue(kespWindowSurface(0, 0))) << slot;
        }
        EXPECT_EQ(kespSubstituteOpenLocks(), 0);
        EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore + static_cast<int32_t>(count))
            << "one surface per image, the temporary one destroyed";
        // Destroying by hand lets the surfaces be counted while the host object is still in scope.
        host.destroy();
        EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore);
    }
}

TEST(Lifecycle, ASlotTheBankCannotLockLeavesOnlyThatTilesetWithoutImage) {
    fillBank();
    // The refused image lies between two good ones, so the test also shows that creation goes on
    // to slot 2 after the failure.
    kespSubstituteSetBankImageLockable(bankId(1), 0);
    SimHost host;
    ASSERT_EQ(host.create(withSlots(3)), 0);
    const Tileset& failed = host.record().tilesets->first[1];
    EXPECT_EQ(failed.image, nullptr);
    // This differs from the bank's own transparent colour for slot 1, which is 0x020000.
    EXPECT_EQ(failed.transparentColor, 0xFF00FFu);
    EXPECT_NE(failed.windowValue, 0u);
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(1)}).raw, 0);
    EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(1)}).raw, 0);
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 1);
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(2)}).raw, 3);
    EXPECT_EQ(host.expression(expression::kCurrentTileset).raw, 0);
    EXPECT_EQ(kespSubstituteOpenLocks(), 0);
}

TEST(Lifecycle, CountFieldAboveSixteenGivesSixteenTilesets) {
    fillBank();
    SimHost host;
    // withSlots writes sixteen ids even for a count of 31, so creation has to stop at 16.
    ASSERT_EQ(host.create(withSlots(31)), 0);
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 16);
}

TEST(Lifecycle, WithoutWindowSurfaceCreationFailsAndDestroyIsSafe) {
    fillBank();
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
    kespSubstituteSetWindowSurface(0);
    SimHost host;
    const int32_t created = host.create(withSlots(3));
    // The switch is turned back before the checks, so that everything after the one creation call
    // has a window surface again.
    kespSubstituteSetWindowSurface(1);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(host.record().tilesets, nullptr);
    EXPECT_EQ(host.record().layers, nullptr);
    EXPECT_EQ(host.record().mapProperties, nullptr);
    EXPECT_EQ(host.record().redraw, 0);
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore);
    host.destroy();
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore);
}

TEST(Lifecycle, DestroyReleasesEveryImageMadeAfterCreation) {
    fillBank();
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
    {
        SimHost host;
        ASSERT_EQ(host.create(withSlots(2)), 0);
        // Declared after the host it is built on, so it is destroyed first, while the host is
        // still there.
        FakeSurfaceObject surfaces(host);
        surfaces.addImage(3, 3, 0);
        surfaces.addImage(4, 4, 0);
        host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});
        host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(1)});
        auto* derived = newPlain<Surface>();
        kespSurfaceConstruct(derived);
        // From here the tileset owns the derived surface: the test never frees it, and the last
        // count holds only if destruction does.
        host.record().tilesets->first[3].derivedImage = derived;
        // Two images from creation, two held by the fake object, two in the added tilesets and one
        // derived. Giving tileset 1 a new image adds nothing, since it takes the place of the old
        // one.
        EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore + 2 + 2 + 2 + 1);
    }
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore);
}

}  // namespace
}  // namespace kesp::test
