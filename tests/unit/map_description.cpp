/*
 * Turns a map object into text, so that two maps can be compared as strings. describeMap walks the
 * settings, layers, tilesets and properties in list order and hands each layer and picture to a
 * helper. Grids, pixels and many single numbers shrink to hashes, while names, sizes and indices
 * stay legible. No address is printed, so separately built maps can match.
 */
#include "tests/unit/map_description.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "images/host_graphics.h"
#include "model/layer_grid.h"
#include "model/sub_layer_ops.h"

namespace kesp::test {
namespace {

// FNV-1a over bytes.
struct Hash {
    // The multiplication wraps modulo 2^64, as FNV-1a requires. The state carries over between
    // add() calls, so feeding pixels one by one equals hashing them in one run.
    uint64_t value = 14695981039346656037u;
    void add(const void* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) value = (value ^ static_cast<const uint8_t*>(bytes)[i]) * 1099511628211u;
    }
};

// A count of 0 reads no bytes, so a null pointer is fine then, and the result is the starting
// value, cbf29ce484222325.
std::string hashOf(const void* bytes, size_t count) {
    Hash h;
    h.add(bytes, count);
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value));
    return text;
}

// Gives the top 32 bits of the value's hash, not the value itself. It works on the stored bytes,
// so 0.0f and -0.0f differ and NaNs with equal bits match.
template <class T>
std::string bitsOf(T value) {
    return hashOf(&value, sizeof value).substr(0, 8);
}

std::string describeImage(Surface* image) {
    if (!image) return "none";
    if (!kespSurfaceIsValid(image)) return "invalid";
    const int32_t width = kespSurfaceWidth(image), height = kespSurfaceHeight(image);
    Hash pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour = 0;
            kespSurfaceGetPixel(image, x, y, &colour);
            pixels.add(&colour, sizeof colour);
        }
    std::ostringstream out;
    out << width << "x" << height << " key " << std::hex << kespSurfaceTransparentColor(image) << " pixels "
        << pixels.value;
    return out.str();
}

void describeLayer(std::ostringstream& out, const Layer& l) {
    out << l.width << "x" << l.height << " tiles " << hashOf(l.tiles, tileGridBytes(l)) << " offset " << l.offsetX
        << "," << l.offsetY << " scroll " << bitsOf(l.scrollX) << "," << bitsOf(l.scrollY) << " wrap " << int(l.wrapX)
        << "," << int(l.wrapY) << " visible " << int(l.visible) << " opacity " << bitsOf(l.opacity) << " tileset "
        << int(l.tilesetIndex) << "/" << int(l.collisionTilesetIndex) << " tile " << l.tileWidth << "x" << l.tileHeight
        << " links " << int(l.tilesetLink) << "," << int(l.animationLink) << "," << int(l.frameOffsetLink) << "\n";
    // The slot is the bytes a cell takes up, 8 for a shift of 3, which can exceed the cell size.
    for (const SubLayer* s = l.subLayers.first; s != l.subLayers.last; ++s)
        out << "  sub-layer size " << int(s->cellSize) << " slot " << (1u << s->slotShift) << " default "
            << s->defaultValue << " " << s->width << "x" << s->height << " cells " << hashOf(s->cells, cellGridBytes(*s))
            << "\n";
}

}  // namespace

std::string describeMap(const MapObject& map) {
    std::ostringstream out;
    out << "tile size " << map.defaultTileWidth << "x" << map.defaultTileHeight << ", blocks " << map.blockOptions
        << ", origin " << map.tilesetOrigin << ", level " << int(map.compressionLevel) << "\n";
    // Indices replace the pointers, with -1 for none, so maps with arrays of their own can agree.
    out << "current layer " << (map.currentLayer ? map.currentLayer - map.layers->first : -1) << ", current tileset "
        << (map.currentTileset ? map.currentTileset - map.tilesets->first : -1) << "\n";
    for (const Layer* l = map.layers->first; l != map.layers->last; ++l) {
        out << "layer " << (l - map.layers->first) << ": ";
        describeLayer(out, *l);
    }
    // std::dec must come before the next tileset's index, or tileset 10 would read as a.
    for (const Tileset* t = map.tilesets->first; t != map.tilesets->last; ++t)
        out << "tileset " << (t - map.tilesets->first) << ": path '" << t->path << "' key " << std::hex
            << t->transparentColor << " window " << t->windowValue << std::dec << " image "
            << describeImage(t->image) << " derived " << describeImage(t->derivedImage) << "\n";
    for (const PropertyNode* n = firstProperty(*map.mapProperties); n; n = nextProperty(*map.mapProperties, n)) {
        out << "property '" << n->name() << "' ";
        if (n->value.type == kPropertyText) out << "text '" << n->value.textValue << "'\n";
        else out << "type " << n->value.type << " bits " << bitsOf(n->value.intValue) << "\n";
    }
    return out.str();
}

}  // namespace kesp::test
