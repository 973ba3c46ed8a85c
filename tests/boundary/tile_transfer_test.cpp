// Exchanging the tiles under the cursor with Surface images, one pixel per tile.
#include <string>
#include <vector>

#include "frame/declarations/ace_ids.h"
#include "tests/host/fake_surface_object.h"
#include "tests/host/sim_host.h"

namespace kesp::test {
namespace {

// Copies tiles under the cursor into Surface images and pastes them back, with the column in a
// pixel's lowest byte and the row in the next. Each test places the cursor directly in the record,
// runs a copy or paste, then compares pixels, tiles, the map's redraw flag and the Surface
// object's display flag. Images start out in kUntouched where a test must see which pixels were
// left alone; as a tile it would be column 0xEF, row 0xCD, outside the layer's coordinates.
constexpr uint32_t kUntouched = 0xABCDEF;
constexpr int32_t kLayerWidth = 10, kLayerHeight = 6;

class TileTransfer : public ::testing::Test {
protected:
    // The fatal checks matter because tile() follows these pointers without testing them.
    void SetUp() override {
        kespSubstituteReset();
        ASSERT_EQ(host.create(), 0);
        host.action(action::kAddLayer, {I(kLayerWidth), I(kLayerHeight)});
        ASSERT_NE(host.record().currentLayer, nullptr);
        ASSERT_NE(host.record().currentLayer->tiles, nullptr);
    }
    // A cell of the first layer, the one transfers work on unless a test changes the current layer.
    Tile& tile(int32_t x, int32_t y) {
        // Cells lie row by row: (2, 3) is index 3 * 10 + 2 = 32. Nothing checks the range, so
        // callers must stay within the layer. It goes through the layer list, so it also works
        // with no current layer.
        return host.record().layers->first->tiles[y * kLayerWidth + x];
    }
    // Every tile names its own cell: column x, row y.
    void fillWithCoordinates() {
        for (int32_t y = 0; y < kLayerHeight; ++y)
            for (int32_t x = 0; x < kLayerWidth; ++x)
                tile(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
    // Writes the record directly, so negative and extreme sizes reach the transfer exactly as
    // given.
    void setCursor(int32_t x, int32_t y, int32_t w, int32_t h) {
        TileCursor& c = host.record().cursor;
        c.x = x;
        c.y = y;
        c.width = w;
        c.height = h;
    }
    // Called just before the transfers under test, so that a flag seen afterwards comes from them
    // and not from the setup.
    void resetFlags(FakeSurfaceObject& surfaces) {
        host.handle();
        surfaces.displayUpdate() = 0;
    }

    SimHost host;
};

TEST_F(TileTransfer, OneTileBecomesOnePixelAndBack) {
    FakeSurfaceObject surfaces(host);
    Surface* image = surfaces.addImage(4, 4, 0, kUntouched);
    tile(2, 3) = {5, 7};
    setCursor(2, 3, 1, 1);
    resetFlags(surfaces);

    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
    // Column 5 is the low byte and row 7 the next one. The third byte is written as 0.
    EXPECT_EQ(pixelOf(image, 0, 0), 0x000705u);
    EXPECT_EQ(pixelOf(image, 1, 0), kUntouched);
    EXPECT_EQ(host.record().redraw, 0) << "the map did not change";

    // The 0xFF in the third byte must be ignored; 02 is the column and 03 the row.
    kespSurfaceSetPixel(image, 0, 0, 0xFF0302);
    host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(0)});
    EXPECT_EQ(tile(2, 3).column, 2);
    EXPECT_EQ(tile(2, 3).row, 3);
    EXPECT_EQ(host.record().redraw, 1);
}

TEST_F(TileTransfer, EmptyTileTravelsAsYellow) {
    FakeSurfaceObject surfaces(host);
    Surface* image = surfaces.addImage(1, 1, 0, kUntouched);
    tile(0, 0) = kEmptyTile;
    setCursor(0, 0, 1, 1);
    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
    // An empty tile is 0xFF in both column and row, which fills the red and green bytes and leaves
    // blue at 0.
    EXPECT_EQ(pixelOf(image, 0, 0), 0x00FFFFu);
    tile(0, 0) = {1, 1};
    host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(0)});
    EXPECT_EQ(tile(0, 0).column, 0xFF);
    EXPECT_EQ(tile(0, 0).row, 0xFF);
}

// The cursor is given in layer cells and may lie outside the layer. The expected area starts at
// (x0, y0) in the layer and at pixel (0, 0) in the image.
struct ClipCase {
    const char* what;
    int32_t x, y, width, height;
    int32_t x0, y0, columns, rows;  // the expected area; columns 0 for none
};

// The sides behave differently. A cursor past the right or bottom edge is pulled back to the last
// column or row, so x 15 with width 2 still covers column 9. Past the left or top, the outside
// part is cut off: x -2 with width 5 leaves columns 0 to 2, and nothing remains if it lies wholly
// outside. In the extreme case x + width does not fit in 32 bits, yet the area must end at the
// layer's edge.
const std::vector<ClipCase> kClipCases = {
    {"inside", 3, 2, 2, 3, 3, 2, 2, 3},
    {"wholly right", 15, 1, 2, 1, 9, 1, 1, 1},
    {"wholly left", -5, 1, 2, 1, 0, 0, 0, 0},
    {"over the left edge", -2, 1, 5, 1, 0, 1, 3, 1},
    {"over the right edge", 8, 0, 5, 2, 8, 0, 2, 2},
    {"wholly below", 1, 9, 1, 3, 1, 5, 1, 1},
    {"over the top edge", 0, -3, 2, 5, 0, 0, 2, 2},
    {"wholly above", 0, -4, 1, 2, 0, 0, 0, 0},
    {"larger than the layer", -1, -1, 20, 20, 0, 0, 10, 6},
    {"zero width", 2, 2, 0, 3, 0, 0, 0, 0},
    {"negative height", 2, 2, 1, -3, 0, 0, 0, 0},
    {"extreme size", 1, 1, INT32_MAX, INT32_MAX, 1, 1, 9, 5},
};

TEST_F(TileTransfer, CopyWritesTheClippedAreaFromTheImageCorner) {
    FakeSurfaceObject surfaces(host);
    // The image is larger than the 10 by 6 layer, so writes beyond the clipped area would be seen.
    Surface* image = surfaces.addImage(12, 8, 0, kUntouched);
    fillWithCoordinates();
    for (const ClipCase& c : kClipCases) {
        for (int32_t j = 0; j < 8; ++j)
            for (int32_t i = 0; i < 12; ++i) kespSurfaceSetPixel(image, i, j, kUntouched);
        setCursor(c.x, c.y, c.width, c.height);
        host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
        for (int32_t j = 0; j < 8; ++j)
            for (int32_t i = 0; i < 12; ++i) {
                const bool inArea = i < c.columns && j < c.rows;
                // For the cursor over the right edge, pixel (1, 1) is column 8 + 1 and row 0 + 1,
                // so 0x000109.
                const uint32_t expected =
                    inArea ? static_cast<uint32_t>((c.x0 + i) | (c.y0 + j) << 8) : kUntouched;
                ASSERT_EQ(pixelOf(image, i, j), expected) << c.what << " pixel " << i << "," << j;
            }
    }
}

TEST_F(TileTransfer, PasteFillsTheClippedAreaAndAlwaysFlagsARedraw) {
    FakeSurfaceObject surfaces(host);
    Surface* image = surfaces.addImage(12, 8, 0);
    // Rows are numbered from 20, so pasted tiles differ from any layer row, and the two upper
    // bytes are set to show that paste ignores them.
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 12; ++i)
            kespSurfaceSetPixel(image, i, j, 0xFFFF0000u | static_cast<uint32_t>(i | (20 + j) << 8));
    for (const ClipCase& c : kClipCases) {
        for (int32_t y = 0; y < kLayerHeight; ++y)
            for (int32_t x = 0; x < kLayerWidth; ++x) tile(x, y) = kEmptyTile;
        setCursor(c.x, c.y, c.width, c.height);
        host.handle();
        host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(0)});
        // The flag is expected even where the clipped area is empty and no tile changes.
        EXPECT_EQ(host.record().redraw, 1) << c.what;
        for (int32_t y = 0; y < kLayerHeight; ++y)
            for (int32_t x = 0; x < kLayerWidth; ++x) {
                // i and j are the image pixel that belongs to this cell; a negative one lies
                // before the area.
                const int32_t i = x - c.x0, j = y - c.y0;
                const bool inArea = i >= 0 && j >= 0 && i < c.columns && j < c.rows;
                ASSERT_EQ(tile(x, y).column, inArea ? i : 0xFF) << c.what << " " << x << "," << y;
                ASSERT_EQ(tile(x, y).row, inArea ? 20 + j : 0xFF) << c.what << " " << x << "," << y;
            }
    }
}

TEST_F(TileTransfer, ImageSmallerThanTheAreaGivesZeroTilesBeyondIt) {
    FakeSurfaceObject surfaces(host);
    Surface* image = surfaces.addImage(2, 1, 0, 0x000403);
    fillWithCoordinates();
    setCursor(0, 0, 3, 2);
    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
    EXPECT_EQ(pixelOf(image, 0, 0), 0x000000u);
    EXPECT_EQ(pixelOf(image, 1, 0), 0x000001u);
    EXPECT_EQ(kespSurfaceWidth(image), 2) << "the image is never resized";

    // The copy has just overwritten this pixel with 0, so it is set again. Pixel (1, 0) keeps the
    // copied 0x000001, which pastes as column 1, row 0.
    kespSurfaceSetPixel(image, 0, 0, 0x000403);
    host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(0)});
    // Four of the six cells have no pixel. They become tile (0, 0), which is a real tile and not
    // the empty one.
    const std::vector<std::pair<int, int>> expected = {{3, 4}, {1, 0}, {0, 0},
                                                       {0, 0}, {0, 0}, {0, 0}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(tile(x, y).column, expected[y * 3 + x].first) << x << "," << y;
            EXPECT_EQ(tile(x, y).row, expected[y * 3 + x].second) << x << "," << y;
        }
    EXPECT_EQ(tile(3, 0).column, 3) << "outside the cursor";
}

TEST_F(TileTransfer, DisplayUpdateOnlyForTheSurfaceObjectsCurrentImage) {
    FakeSurfaceObject surfaces(host);
    surfaces.addImage(2, 2, 0);
    surfaces.addImage(2, 2, 0);
    setCursor(0, 0, 1, 1);
    // Image 1 is the one on display, so the copy into image 0 must leave the display flag clear
    // and the copy into image 1 must raise it.
    surfaces.currentImage() = 1;
    resetFlags(surfaces);
    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
    EXPECT_EQ(surfaces.displayUpdate(), 0);
    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(1)});
    EXPECT_EQ(surfaces.displayUpdate(), 1);
    EXPECT_EQ(host.record().redraw, 0);
    resetFlags(surfaces);
    host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(1)});
    EXPECT_EQ(surfaces.displayUpdate(), 0) << "reading changes no image";
}

TEST_F(TileTransfer, TransfersThatCannotRunChangeNothing) {
    struct Case {
        const char* what;
        uint32_t identifier;
        int32_t index;
        bool layerless;
    };
    const std::vector<Case> cases = {
        {"not a Surface object", 0x46525553, 0, false},
        {"missing image", FakeSurfaceObject::kIdentifier, 1, false},
        {"image without picture", FakeSurfaceObject::kIdentifier, 2, false},
        {"negative index", FakeSurfaceObject::kIdentifier, -1, false},
        {"no current layer", FakeSurfaceObject::kIdentifier, 0, true},
    };
    FakeSurfaceObject surfaces(host);
    // The order of adding fixes the indices the cases use: 0 is usable, 1 is missing and 2 has no
    // picture.
    Surface* image = surfaces.addImage(3, 3, 0, kUntouched);
    surfaces.addMissingImage();
    surfaces.addEmptyImage();
    setCursor(0, 0, 3, 3);
    fillWithCoordinates();
    for (const Case& c : cases) {
        surfaces.identifier() = c.identifier;
        surfaces.imageRequests = 0;
        // Set for each case, so the layerless one cannot affect another.
        host.action(action::kSetCurrentLayer, {I(c.layerless ? -1 : 0)});
        resetFlags(surfaces);
        host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(c.index)});
        host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(c.index)});
        EXPECT_EQ(host.record().redraw, 0) << c.what;
        EXPECT_EQ(surfaces.displayUpdate(), 0) << c.what;
        // A copy that got through would leave 0x000202 here, and a paste on its own would turn the
        // tile's column into 0xEF.
        EXPECT_EQ(pixelOf(image, 2, 2), kUntouched) << c.what;
        EXPECT_EQ(tile(2, 2).column, 2) << c.what;
        if (c.identifier != FakeSurfaceObject::kIdentifier) {
            EXPECT_EQ(surfaces.imageRequests, 0) << "read past a wrong identifier";
        }
    }
}

TEST_F(TileTransfer, LayerWithoutCellsTransfersNothing) {
    FakeSurfaceObject surfaces(host);
    Surface* image = surfaces.addImage(2, 2, 0, kUntouched);
    // The new layer becomes the current one, and with width 0 it has no cells. Paste then leaves
    // the redraw flag clear, unlike a paste whose area is merely clipped to nothing on a layer
    // that has cells.
    host.action(action::kAddLayer, {I(0), I(4)});
    resetFlags(surfaces);
    host.action(action::kPasteLayerTilesFromSurface, {P(surfaces.record()), I(0)});
    host.action(action::kCopyLayerTilesToSurface, {P(surfaces.record()), I(0)});
    EXPECT_EQ(host.record().redraw, 0);
    EXPECT_EQ(pixelOf(image, 0, 0), kUntouched);
}

}  // namespace
}  // namespace kesp::test
