// What render draws: layer order, visibility, opacity, offsets, the transparent colour and
// wrapping, pixel by pixel.
#include <gtest/gtest.h>

#include "render.h"
#include "tool_error.h"
#include "tests/tools/tool_fixture.h"

namespace kesp::test {
namespace {

using tool::KespMap;

// Colours of tileImage's 4 x 4 tiles away from their cross and corner.
constexpr uint32_t kTile0 = 0xFF5A1E3C;  // (60, 30, 90)
constexpr uint32_t kTile1 = 0xFF5A1E6E;  // (110, 30, 90)

struct Drawn {
    tool::Image image;
    uint32_t at(uint32_t x, uint32_t y) const { return pixelAt(image, x, y); }
};

Drawn draw(const KespMap& map, const ScratchFolder& folder, std::vector<uint32_t> layers = {}) {
    tool::savePng(folder / "t.png", tileImage(2, 1, 4, 4));
    return Drawn{tool::renderMap(map, tool::RenderOptions{layers, {{0, folder / "t.png"}}, {}})};
}

TEST(Render, LayersInOrderWithOpacityOffsetsAndTransparency) {
    ScratchFolder folder;
    KespMap map;
    addTileset(map, "unused.png", 0xFF00FF);
    Layer& base = addLayer(map, 2, 1, 4, 4);
    fillTiles(base, [](uint32_t x, uint32_t) { return Tile{uint8_t(x), 0}; });
    Layer& half = addLayer(map, 1, 1, 4, 4);
    half.tiles[0] = Tile{0, 0};
    half.opacity = 0.5f;
    half.offsetX = 4;
    Layer& hidden = addLayer(map, 1, 1, 4, 4);
    hidden.tiles[0] = Tile{1, 0};
    hidden.visible = 0;
    const Drawn d = draw(map, folder);
    ASSERT_EQ(d.image.width, 8u);
    ASSERT_EQ(d.image.height, 4u);
    EXPECT_EQ(d.at(0, 0), 0u);            // magenta: left out, nothing under it
    EXPECT_EQ(d.at(1, 1), kTile0);        // hidden layer not drawn over it
    EXPECT_EQ(d.at(5, 1), 0xFF5A1E55u);   // tile 0 at half over tile 1: (85, 30, 90)
    EXPECT_EQ(d.at(4, 0), 0u);            // both corners there are magenta
    const Drawn only = draw(map, folder, {2});
    EXPECT_EQ(only.at(1, 1), kTile1);      // a chosen layer is drawn though hidden
    EXPECT_EQ(only.at(5, 1), 0u);
}

TEST(Render, WrappingLayersRepeatAcrossThePicture) {
    ScratchFolder folder;
    KespMap map;
    addTileset(map, "unused.png");
    addLayer(map, 4, 1, 4, 4);  // sets the picture's width to 16
    Layer& wrapped = addLayer(map, 2, 1, 4, 4);
    fillTiles(wrapped, [](uint32_t x, uint32_t) { return Tile{uint8_t(x), 0}; });
    wrapped.offsetX = 5;
    wrapped.wrapX = 1;
    const Drawn d = draw(map, folder);
    EXPECT_EQ(d.at(1, 1), kTile1);   // from the copy at -3
    EXPECT_EQ(d.at(6, 1), kTile0);   // the layer itself, at 5
    EXPECT_EQ(d.at(10, 1), kTile1);
    EXPECT_EQ(d.at(14, 1), kTile0);  // the copy at 13
    wrapped.wrapX = 0;
    EXPECT_EQ(draw(map, folder).at(1, 1), 0u);
}

TEST(Render, ATilesetWithoutImageIsAnError) {
    ScratchFolder folder;
    KespMap map;
    Layer& layer = addLayer(map, 1, 1, 4, 4);
    layer.tilesetIndex = 3;
    layer.tiles[0] = Tile{0, 0};
    EXPECT_THROW(tool::renderMap(map, tool::RenderOptions{}), tool::ToolError);
}

}  // namespace
}  // namespace kesp::test
