// A viewport built separately knows the map object only by byte positions: the layer
// array record at 412, the 68-byte layer records and the 24-byte sub-layer records. This
// reader uses those positions alone and must agree with what the expressions report.
#include <cstring>

#include "tests/boundary/model_fixture.h"

namespace kesp::test {
namespace {

template <class T>
T readAt(const void* base, size_t position) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + position, sizeof value);
    return value;
}

struct ReadSubLayer {
    uint32_t slotShift, width, height;
    int8_t cellSize;
    const uint8_t* cells;
};

struct ReadLayer {
    const uint8_t* record;
    const uint8_t* tiles;
    uint32_t width, height;
    int32_t offsetX, offsetY;
    float scrollX;
    uint8_t wrapX, tilesetIndex, collisionTilesetIndex;
    uint16_t tileWidth;
    std::vector<ReadSubLayer> subLayers;
};

std::vector<ReadLayer> readLayers(const void* map) {
    const auto* array = readAt<const uint8_t*>(map, 412);
    const auto* first = readAt<const uint8_t*>(array, 0);
    const auto* last = readAt<const uint8_t*>(array, 4);
    std::vector<ReadLayer> layers;
    for (const uint8_t* p = first; p != last; p += 68) {
        ReadLayer l{p, readAt<const uint8_t*>(p, 0), readAt<uint32_t>(p, 4), readAt<uint32_t>(p, 8),
                    readAt<int32_t>(p, 12), readAt<int32_t>(p, 16), readAt<float>(p, 20), readAt<uint8_t>(p, 28),
                    readAt<uint8_t>(p, 36), readAt<uint8_t>(p, 37), readAt<uint16_t>(p, 38), {}};
        const auto* subFirst = readAt<const uint8_t*>(p, 56);
        const auto* subLast = readAt<const uint8_t*>(p, 60);
        for (const uint8_t* s = subFirst; s != subLast; s += 24)
            l.subLayers.push_back({readAt<uint32_t>(s, 0), readAt<uint32_t>(s, 16), readAt<uint32_t>(s, 20),
                                   readAt<int8_t>(s, 4), readAt<const uint8_t*>(s, 12)});
        layers.push_back(l);
    }
    return layers;
}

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

    const std::vector<ReadLayer> layers = readLayers(host.map());
    ASSERT_EQ(static_cast<int32_t>(layers.size()), value(expression::kLayerCount));
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(readAt<const uint8_t*>(host.map(), 404), layers[0].record) << "the current layer at 404";
    for (int32_t i = 0; i < 2; ++i) {
        const ReadLayer& l = layers[i];
        EXPECT_EQ(static_cast<int32_t>(l.width), value(expression::kLayerWidth, {I(i)}));
        EXPECT_EQ(static_cast<int32_t>(l.height), value(expression::kLayerHeight, {I(i)}));
        EXPECT_EQ(l.offsetX, value(expression::kLayerOffsetX, {I(i)}));
        EXPECT_EQ(l.offsetY, value(expression::kLayerOffsetY, {I(i)}));
        EXPECT_EQ(l.scrollX, floatValue(expression::kLayerScrollX, {I(i)}));
        EXPECT_EQ(l.wrapX, value(expression::kLayerWrapX, {I(i)}));
        EXPECT_EQ(l.tilesetIndex, value(expression::kLayerTileset, {I(i)}));
        EXPECT_EQ(l.collisionTilesetIndex, value(expression::kLayerCollTileset, {I(i)}));
        EXPECT_EQ(l.tileWidth, value(expression::kLayerTileWidth, {I(i)}));
        for (uint32_t y = 0; y < l.height; ++y)
            for (uint32_t x = 0; x < l.width; ++x) {
                const size_t at = (x + y * l.width) * 2;
                EXPECT_EQ(l.tiles[at] + 256 * l.tiles[at + 1], tileId(i, x, y)) << i << ": " << x << "," << y;
            }
        ASSERT_EQ(static_cast<int32_t>(l.subLayers.size()), value(expression::kSubLayerCount, {I(i)}));
        for (int32_t s = 0; s < static_cast<int32_t>(l.subLayers.size()); ++s) {
            const ReadSubLayer& sub = l.subLayers[s];
            EXPECT_EQ(sub.width, l.width);
            EXPECT_EQ(sub.height, l.height);
            EXPECT_EQ(sub.cellSize, value(expression::kSubLayerCellSize, {I(i), I(s)}));
            for (uint32_t y = 0; y < sub.height; ++y)
                for (uint32_t x = 0; x < sub.width; ++x) {
                    const uint8_t* cell = sub.cells + ((x + y * sub.width) << sub.slotShift);
                    EXPECT_EQ(cell[0], value(expression::kSubLayerByteVal, {I(i), I(s), I(x), I(y)}));
                }
        }
    }
    EXPECT_EQ(layers[0].width, 6u);
    EXPECT_EQ(layers[0].tiles[(4 + 3 * 6) * 2], 9);
    EXPECT_EQ(layers[0].subLayers[0].cells[(2 + 1 * 6) * 2 + 1], 4660 >> 8);
    EXPECT_EQ(layers[1].tiles[0], 1);
}

}  // namespace
}  // namespace kesp::test
