// The tileset list: adding, deleting, swapping and selecting tilesets, and what the
// expressions tell about them.
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {


// Checks how adding, deleting, swapping and selecting change the tileset list, the current tileset
// and the redraw flag. The records lie side by side from first to last; the host's record points
// at the current one, while the expression reports its position, or -1 for none. Tests name
// tilesets through their paths, so paths() shows the order an action leaves behind. Adding a
// tileset makes it current, so a test that needs another one selects it after addNamed.
EditData noSlots() {
    EditData e = SimHost::defaultEditData();
    e.flags = 0x60;
    return e;
}

class Tilesets : public ::testing::Test {
protected:
    void SetUp() override {
        kespSubstituteReset();
        ASSERT_EQ(host.create(noSlots()), 0);
    }
    // Adds tilesets named by their paths; the last one added is current.
    void addNamed(const std::vector<std::u16string>& names) {
        // The path action writes to the current tileset, so it must directly follow the add that
        // made the new tileset current.
        for (const auto& name : names) {
            host.action(action::kAddTileset);
            host.action(action::kAssignTilesetPath, {T(name)});
        }
    }
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        // Stops at last, which lies one past the final record; for an empty list both pointers are
        // equal and the result is empty.
        for (Tileset* t = host.record().tilesets->first; t != host.record().tilesets->last; ++t)
            out.emplace_back(t->path);
        return out;
    }
    int32_t current() { return host.expression(expression::kCurrentTileset).raw; }
    SimHost host;
};

TEST_F(Tilesets, WithoutSlotsThereIsNoTilesetAndTilesetActionsDoNothing) {
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 0);
    EXPECT_EQ(current(), -1);
    host.action(action::kAssignTilesetPath, {T(u"x.png")});
    // With a current tileset this action would raise the redraw flag even without an image, so the
    // 0 below shows that it stopped early.
    host.action(action::kSetTilesetTransparentColor, {I(0x123456)});
    EXPECT_EQ(host.record().redraw, 0);
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 0);
}

TEST_F(Tilesets, AddedTilesetIsCurrentWithoutImageOrPathButWithTheWindowValue) {
    addNamed({u"a.png", u"b.png"});
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 2);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(host.record().redraw, 0);
    const Tileset& added = host.record().tilesets->first[1];
    EXPECT_STREQ(added.path, "b.png");
    EXPECT_EQ(added.image, nullptr);
    EXPECT_EQ(added.transparentColor, 0xFF00FFu);
    EXPECT_EQ(added.windowValue, kespWindowSurfaceValue(kespWindowSurface(0, 0)));
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(1)}).raw, 0);
    EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(1)}).raw, 0);
    const ExpressionResult path = host.expression(expression::kTilesetAbsPath, {I(1)});
    // An empty path is still a text result, not the number 0.
    EXPECT_TRUE(path.isText());
    EXPECT_EQ(path.asText(), "");
}

TEST_F(Tilesets, WindowValueIsZeroWhenTheHostGivesNoWindowSurface) {
    // Set after create but ahead of the add, because the new tileset takes its value from the
    // window surface the host gives at that moment.
    kespSubstituteSetWindowSurface(0);
    host.action(action::kAddTileset);
    EXPECT_EQ(host.record().tilesets->first[0].windowValue, 0u);
}

TEST_F(Tilesets, PathIsCutToTheFieldAndStopsAtCharactersAboveLatin1) {
    host.action(action::kAddTileset);
    // Of the 300 characters 255 are kept and 45 dropped, and the text still ends with a zero.
    host.action(action::kAssignTilesetPath, {T(std::u16string(300, u'p'))});
    EXPECT_EQ(paths()[0], std::string(255, 'p'));
    // U+00E9 fits in one byte and is stored as 0xE9. U+4E00 does not fit, so the copy ends there
    // and "rest" is lost as well, although its letters would fit.
    host.action(action::kAssignTilesetPath, {T(u"caf\u00E9\u4E00rest")});
    EXPECT_EQ(paths()[0], "caf\xE9");
}

TEST_F(Tilesets, DeletingFollowsTheCurrentPositionRule) {
    struct Case {
        int current;
        int deleted;
        std::vector<std::string> left;
        int currentAfter;
        bool redraw;
    };
    // The selection keeps its position, not its tileset. With 1 current, deleting 0 from A, B, C
    // leaves B, C, and position 1 now means C instead of B. Deleting the current tileset itself
    // selects none, even where another record moves into its place. Every deletion that takes
    // place raises the flag, also one behind the current position.
    const std::vector<Case> cases = {
        {2, 0, {"B", "C"}, -1, true},      // the position now lies past the end
        {1, 0, {"B", "C"}, 1, true},       // C moved into the current position
        {1, 2, {"A", "B"}, 1, true},       // after the current: nothing changes
        {1, 1, {"A", "C"}, -1, true},      // the current one itself
        {-1, 0, {"B", "C"}, -1, true},     // none current stays none
        {1, 3, {"A", "B", "C"}, 1, false},   // out of range
        {1, -1, {"A", "B", "C"}, 1, false},  // negative is out of range
    };
    for (const Case& c : cases) {
        // Creating the host again gives each case a fresh list and a clear redraw flag; otherwise
        // the flag of an earlier case would spoil the two that expect none.
        host.create(noSlots());
        addNamed({u"A", u"B", u"C"});
        host.action(action::kSetCurrentTileset, {I(c.current)});
        host.action(action::kDeleteTileset, {I(c.deleted)});
        EXPECT_EQ(paths(), c.left) << "current " << c.current << " deleted " << c.deleted;
        EXPECT_EQ(current(), c.currentAfter) << "current " << c.current << " deleted " << c.deleted;
        EXPECT_EQ(host.record().redraw != 0, c.redraw);
    }
}

TEST_F(Tilesets, CurrentTilesetPointsIntoTheList) {
    addNamed({u"A", u"B", u"C"});
    host.action(action::kSetCurrentTileset, {I(1)});
    host.action(action::kDeleteTileset, {I(0)});
    ASSERT_NE(host.record().currentTileset, nullptr);
    EXPECT_STREQ(host.record().currentTileset->path, "C");
    // The records behind the deleted one move down, so C goes from position 2 to 1. The pointer
    // must match the list as it is now, not where the records were before.
    EXPECT_EQ(host.record().currentTileset, host.record().tilesets->first + 1);
}

TEST_F(Tilesets, SetCurrentAcceptsOnlyPositionsInTheList) {
    addNamed({u"A", u"B"});
    // 256 would become 0 if the index were cut to a byte, and would then wrongly select the first
    // tileset. A position outside the list does not keep the old selection but clears it.
    for (int32_t index : {0, 1, 2, -1, 256}) {
        host.action(action::kSetCurrentTileset, {I(index)});
        EXPECT_EQ(current(), index >= 0 && index < 2 ? index : -1) << index;
    }
    EXPECT_EQ(host.record().redraw, 0);
}

TEST_F(Tilesets, SwapExchangesWholeRecordsAndKeepsTheCurrentPosition) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(4, 2, 0x0000FF);
    addNamed({u"A", u"B", u"C"});
    host.action(action::kSetCurrentTileset, {I(1)});
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    // Taking the image emptied the path, so the name is given again before the record is copied.
    host.action(action::kAssignTilesetPath, {T(u"B")});
    // A plain copy of the record that shares the image pointer and serves only for comparison
    // after the swap.
    const Tileset before = host.record().tilesets->first[1];
    host.action(action::kSetCurrentTileset, {I(0)});
    host.handle();

    host.action(action::kSwapTilesets, {I(0), I(1)});
    EXPECT_EQ(paths(), (std::vector<std::string>{"B", "A", "C"}));
    // Position 0 stays current although it now holds B; the selection does not follow A to
    // position 1.
    EXPECT_EQ(current(), 0);
    const Tileset& moved = host.record().tilesets->first[0];
    EXPECT_EQ(moved.image, before.image);
    EXPECT_EQ(moved.transparentColor, 0x0000FFu);
    EXPECT_EQ(host.record().tilesets->first[1].image, nullptr);
    EXPECT_EQ(host.record().redraw, 1);
    EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(0)}).raw, 4);
}

TEST_F(Tilesets, SwapNeedsBothIndicesInRangeAndFlagsEvenTheSameIndex) {
    addNamed({u"A", u"B", u"C"});
    // Cut to a byte, 256 would be 0, and swapping 0 with itself would raise the flag as the last
    // swap below does. A flag of 0 therefore shows that the full index was checked.
    host.action(action::kSwapTilesets, {I(0), I(256)});
    EXPECT_EQ(host.record().redraw, 0);
    host.action(action::kSwapTilesets, {I(-1), I(0)});
    EXPECT_EQ(host.record().redraw, 0);
    host.action(action::kSwapTilesets, {I(1), I(1)});
    EXPECT_EQ(host.record().redraw, 1);
    EXPECT_EQ(paths(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(current(), 2);
}

TEST_F(Tilesets, DeleteAllLeavesNoneCurrentFreesTheImagesAndSetsNoFlag) {
    // Taken before either Surface exists: addImage makes one and the tileset's copy is the second.
    // Deleting the tilesets must remove only the second.
    const int32_t surfacesBefore = kespSubstituteLiveSurfaces();
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0);
    addNamed({u"A", u"B"});
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    host.handle();
    host.action(action::kDeleteAllTilesets);
    EXPECT_EQ(host.expression(expression::kTilesetCount).raw, 0);
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(host.record().redraw, 0);
    EXPECT_EQ(kespSubstituteLiveSurfaces(), surfacesBefore + 1);  // the Surface object's own
}

TEST_F(Tilesets, GrowingTheListKeepsTheCurrentTilesetAndItsImage) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(3, 5, 0x00FF00, 0x112233);
    // Makes 41 images in all, so together with the tileset "first" the list ends with 42 entries,
    // enough to force it into new storage.
    for (int i = 0; i < 40; ++i) surfaces.addImage(1, 1, 0);
    addNamed({u"first"});
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    Surface* image = host.record().tilesets->first[0].image;
    // Kept only to compare addresses; once the list has moved, this must not be dereferenced.
    Tileset* storage = host.record().tilesets->first;

    host.action(action::kAddTilesetsFromSurface, {P(surfaces.record())});  // one new tileset per image
    ASSERT_EQ(host.expression(expression::kTilesetCount).raw, 42);
    ASSERT_NE(host.record().tilesets->first, storage) << "the list should have moved";
    EXPECT_EQ(current(), 0);
    // A selection pointer left unchanged by the growth would still point into the old storage. The
    // image pointer, by contrast, moves along with its record and stays the same.
    EXPECT_EQ(host.record().currentTileset, host.record().tilesets->first);
    EXPECT_EQ(host.record().tilesets->first[0].image, image);
    EXPECT_EQ(pixelOf(image, 2, 4), 0x112233u);
    EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(0)}).raw, 5);
}

TEST_F(Tilesets, TransparentColourIsStoredAndGivenToTheImage) {
    host.action(action::kAddTileset);
    host.action(action::kSetTilesetTransparentColor, {I(0x00FF00)});
    EXPECT_EQ(host.record().tilesets->first[0].transparentColor, 0x00FF00u);
    EXPECT_EQ(host.record().redraw, 1);

    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0x0000FF);
    // Taking the image also replaces the stored colour 0x00FF00 with the image's own 0x0000FF, so
    // the next action has to change both the record and the image.
    host.action(action::kSetTilesetImageFromSurface, {P(surfaces.record()), I(0)});
    host.action(action::kSetTilesetTransparentColor, {I(0x345678)});
    EXPECT_EQ(kespSurfaceTransparentColor(host.record().tilesets->first[0].image), 0x345678u);
    EXPECT_EQ(host.record().tilesets->first[0].transparentColor, 0x345678u);
}

TEST_F(Tilesets, LayersKeepNamingPositionsWhateverHappensToTheList) {
    addNamed({u"A", u"B", u"C", u"D"});
    host.action(action::kAddLayer, {I(2), I(2)});
    // The layer stores the number 2, which means C at first. After A is deleted and the ends are
    // swapped, the list is D, C, B, so the same 2 means B and the collision number 1 means C.
    host.action(action::kSetLayerTileset, {I(2)});
    host.action(action::kSetLayerCollisionTileset, {I(1)});
    host.action(action::kDeleteTileset, {I(0)});
    host.action(action::kSwapTilesets, {I(0), I(2)});
    EXPECT_EQ(paths(), (std::vector<std::string>{"D", "C", "B"}));
    EXPECT_EQ(host.expression(expression::kLayerTileset, {I(0)}).raw, 2);
    EXPECT_EQ(host.expression(expression::kLayerCollTileset, {I(0)}).raw, 1);
    host.action(action::kDeleteAllTilesets);
    // Even with an empty list the stored numbers stay, so a layer may name a position that has no
    // tileset.
    EXPECT_EQ(host.expression(expression::kLayerTileset, {I(0)}).raw, 2);
    EXPECT_EQ(host.expression(expression::kLayerCollTileset, {I(0)}).raw, 1);
}

TEST_F(Tilesets, ExpressionsGiveNeutralValuesForBadIndices) {
    addNamed({u"A"});
    // With one tileset in the list, 1 is the first position past its end.
    for (int32_t index : {1, -1}) {
        EXPECT_EQ(host.expression(expression::kTilesetWidth, {I(index)}).raw, 0);
        EXPECT_EQ(host.expression(expression::kTilesetHeight, {I(index)}).raw, 0);
        EXPECT_EQ(host.expression(expression::kTilesetAbsPath, {I(index)}).asText(), "");
    }
}

}  // namespace
}  // namespace kesp::test
