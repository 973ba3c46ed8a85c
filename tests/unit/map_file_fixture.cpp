/*
 * Builds maps in memory, saves and loads them through a driver chosen by the build, and checks the
 * results. The fill helpers write into the record that map() returns, while save and load hand
 * back the raised triggers in the same form for both drivers. fillRichMap makes the same map each
 * time, so a test can compare a loaded map with a freshly filled one through expectSameContent.
 * That comparison leaves out the current layer and tileset, the block options and the pictures.
 */
#include "tests/unit/map_file_fixture.h"

#include <cstring>

#include "model/layer_grid.h"
#include "model/layer_list_ops.h"
#include "model/layer_sub_layers.h"
#include "model/property_map.h"
#include "model/tileset_list.h"
#include "tests/unit/rich_layer.h"
#if defined(KESP_NATIVE_CORE)
#include "tests/host/layer_invariants.h"
#else
#include "tests/host/map_invariants.h"
#endif

namespace kesp::test {

// Widens byte by byte without decoding UTF-8. Going through unsigned char keeps 0xE9 at 0x00E9,
// where a signed char would give 0xFFE9.
std::u16string wide(const std::string& text) {
    std::u16string out;
    for (unsigned char c : text) out += static_cast<char16_t>(c);
    return out;
}

// The driver: the map object's actions in the simulated host, or, natively, the steps of
// those actions over the map core.
MapFileHost::MapFileHost() {
    host.create();
    // 7 is 1 + 2 + 4: properties, layers and tilesets are all saved and loaded until a test
    // narrows it.
    map().blockOptions = 7;
    map().tilesetOrigin = 4;
}

#if defined(KESP_NATIVE_CORE)
// The native driver yields one trigger, wrapped to match the host's list.
std::vector<int32_t> MapFileHost::save(const char* fileName) { return {host.save(fileName)}; }
std::vector<int32_t> MapFileHost::load(const char* fileName) { return {host.load(fileName)}; }
#else
std::vector<int32_t> MapFileHost::save(const char* fileName) {
    // Drops the triggers of earlier actions, so the returned list holds this action's alone.
    host.raised.clear();
    host.action(action::kSaveMap, {T(wide(fileName))});
    return host.raised;
}

std::vector<int32_t> MapFileHost::load(const char* fileName) {
    host.raised.clear();
    host.action(action::kLoadMap, {T(wide(fileName))});
    return host.raised;
}
#endif

Layer& MapFileHost::addLayer(uint32_t width, uint32_t height) {
    // The kesp:: prefix is needed, since the member of the same name hides the free function.
    return *kesp::addLayer(*map().layers, 16, 16, width, height);
}

SubLayer& MapFileHost::addSubLayer(Layer& layer, int32_t cellSize, uint32_t defaultValue) {
    kesp::addSubLayer(layer, cellSize, defaultValue);
    return layer.subLayers.last[-1];
}

void MapFileHost::addProperty(const std::string& name, const MapProperty& value) {
    insertPropertyIfAbsent(*map().mapProperties, name.c_str(), value);
}

Tileset& MapFileHost::addTileset(const std::string& path, uint32_t color) {
    Tileset* tileset = appendTileset(*map().tilesets, map().currentTileset, 0);
    assignTilesetPath(*tileset, path.c_str());
    tileset->transparentColor = color;
    return *tileset;
}

// Expects a map without layers: the tile and cell fills below write to first[0] and count on its 5
// x 3 = 15 cells.
void MapFileHost::fillRichMap() {
    Layer& a = addLayer(5, 3);
    setLayerFieldsAwayFromDefaults(a);
    a.tileWidth = 32;
    a.tileHeight = 24;
    a.tilesetIndex = 2;
    a.visible = 0;
    a.frameOffsetLink = 2;
    const std::pair<int32_t, uint32_t> subLayers[] = {{1, 7}, {2, 0x1234}, {4, 0xDEADBEEF}, {0, 0x55}, {-1, 3}};
    for (auto [cellSize, defaultValue] : subLayers) addSubLayer(a, cellSize, defaultValue);
    Layer& tiles = map().layers->first[0];
    for (uint32_t i = 0; i < 15; ++i) tiles.tiles[i] = Tile{static_cast<uint8_t>(i % 4), static_cast<uint8_t>(i / 4)};
    // Fills whole slots, padding included. The byte wraps: i = 7 with a shift of 2 gives 7 * 37 +
    // 2 = 261, stored as 5.
    for (SubLayer* s = tiles.subLayers.first; s != tiles.subLayers.last; ++s)
        for (uint32_t i = 0; i < (15u << s->slotShift); ++i) s->cells[i] = static_cast<uint8_t>(i * 37 + s->slotShift);

    // Without cells, this layer's sub-layer has only its size and default to carry through a file.
    Layer& empty = addLayer(0, 0);
    addSubLayer(empty, 2, 9);

    Layer& noisy = addLayer(40, 30);
    addSubLayer(noisy, 2, 0);
    // The fixed seed repeats the same pattern in every host. Bits 16 to 18 pick about one tile in
    // eight; the first state, 2745024, gives 41 % 8 = 1, hence Tile{0, 0}.
    uint32_t state = 1;
    for (uint32_t i = 0; i < 1200; ++i) {
        state = state * 214013 + 2531011;
        noisy.tiles[i] = (state >> 16) % 8 == 0 ? Tile{static_cast<uint8_t>(state >> 20), 1} : Tile{0, 0};
    }

    MapProperty integer{};
    integer.type = kPropertyInt;
    integer.intValue = -5;
    addProperty("hp", integer);
    MapProperty real{};
    real.type = kPropertyFloat;
    real.floatValue = 2.5f;
    addProperty("speed", real);
    MapProperty text{};
    text.type = kPropertyText;
    text.textValue = const_cast<char*>("Hero");
    addProperty("name", text);
    text.textValue = const_cast<char*>("");
    addProperty("", text);

    addTileset("hero_tiles", 0x123456);
    addTileset("", 0xFF00FF);
    addTileset("/x/y.png", 0);
}

void expectInvariants(const MapRecord& map) {
    EXPECT_EQ(map.currentLayer, nullptr);
#if defined(KESP_NATIVE_CORE)
    ASSERT_EQ(brokenLayerInvariant(*map.layers), "");
    // strnlen returns the full array size when it finds no terminator, so a smaller result means
    // the path ends inside its array.
    for (const Tileset* t = map.tilesets->first; t != map.tilesets->last; ++t)
        ASSERT_LT(strnlen(t->path, sizeof t->path), sizeof t->path);
#else
    ASSERT_EQ(brokenInvariant(map), "");
#endif
}

namespace {

// Floats compare by value, so a NaN would fail here even when its bits are unchanged.
void expectSameLayer(const Layer& a, const Layer& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.offsetX, b.offsetX);
    EXPECT_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(a.scrollX, b.scrollX);
    EXPECT_EQ(a.scrollY, b.scrollY);
    EXPECT_EQ(a.wrapX, b.wrapX);
    EXPECT_EQ(a.wrapY, b.wrapY);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.tilesetIndex, b.tilesetIndex);
    EXPECT_EQ(a.collisionTilesetIndex, b.collisionTilesetIndex);
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.tileHeight, b.tileHeight);
    EXPECT_EQ(a.tilesetLink, b.tilesetLink);
    EXPECT_EQ(a.animationLink, b.animationLink);
    EXPECT_EQ(a.frameOffsetLink, b.frameOffsetLink);
    // A layer without cells can have null tiles, which memcmp must not get.
    if (a.tiles && b.tiles) {
        EXPECT_EQ(0, std::memcmp(a.tiles, b.tiles, a.width * a.height * sizeof(Tile)));
    }
    // Returns before the loop on a mismatch, since the loop runs to a's count and would read past
    // a shorter b.
    ASSERT_EQ(arrayCount(a.subLayers), arrayCount(b.subLayers));
    for (uint32_t i = 0; i < arrayCount(a.subLayers); ++i) {
        const SubLayer& x = a.subLayers.first[i];
        const SubLayer& y = b.subLayers.first[i];
        EXPECT_EQ(x.slotShift, y.slotShift);
        EXPECT_EQ(x.cellSize, y.cellSize);
        EXPECT_EQ(x.defaultValue, y.defaultValue);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.height, y.height);
        if (x.cells && y.cells) {
            EXPECT_EQ(0, std::memcmp(x.cells, y.cells, (x.width * x.height) << x.slotShift));
        }
    }
}

}  // namespace

void expectSameContent(const MapRecord& a, const MapRecord& b) {
    ASSERT_EQ(arrayCount(*a.layers), arrayCount(*b.layers));
    for (uint32_t i = 0; i < arrayCount(*a.layers); ++i) expectSameLayer(a.layers->first[i], b.layers->first[i]);
    ASSERT_EQ(arrayCount(*a.tilesets), arrayCount(*b.tilesets));
    for (uint32_t i = 0; i < arrayCount(*a.tilesets); ++i) {
        EXPECT_STREQ(a.tilesets->first[i].path, b.tilesets->first[i].path);
        EXPECT_EQ(a.tilesets->first[i].transparentColor, b.tilesets->first[i].transparentColor);
    }
    ASSERT_EQ(a.mapProperties->count, b.mapProperties->count);
    const PropertyNode* x = firstProperty(*a.mapProperties);
    const PropertyNode* y = firstProperty(*b.mapProperties);
    // Walks both in iteration order, so equal properties in a different order count as a
    // difference. The type is asserted before it picks the member to compare.
    for (; x && y; x = nextProperty(*a.mapProperties, x), y = nextProperty(*b.mapProperties, y)) {
        EXPECT_STREQ(x->name(), y->name());
        ASSERT_EQ(x->value.type, y->value.type);
        if (x->value.type == kPropertyText) EXPECT_STREQ(x->value.textValue, y->value.textValue);
        else if (x->value.type == kPropertyFloat) EXPECT_EQ(x->value.floatValue, y->value.floatValue);
        else EXPECT_EQ(x->value.intValue, y->value.intValue);
    }
}

}  // namespace kesp::test
