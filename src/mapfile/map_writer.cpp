/*
 * Writes the magic, the newest version and then the selected blocks, in the field order that the
 * map reader expects. writeMap opens and closes each block around one helper, which puts a count
 * before its entries. Lists longer than their count field can say are cut to their first entries.
 * The map's default tile size is not written, since in this version each layer carries its own.
 */
#include "mapfile/map_writer.h"

#include <cstring>

#include "mapfile/map_file_format.h"
#include "model/layer_grid.h"
#include "model/sub_layer_ops.h"

namespace kesp {

namespace {

// Names longer than the length byte can say are left out of the file.
bool storableName(const PropertyNode& node) { return strnlen(node.name(), 256) <= 255; }

// The count stands before the entries, so the map is walked twice. Both walks must apply the same
// name filter: of three properties with one name of 300 bytes, 2 is written and two entries
// follow.
void writeProperties(KespOStream& out, const PropertyMap& properties) {
    uint32_t count = 0;
    for (const PropertyNode* n = firstProperty(properties); n && count < kMaxStoredProperties;
         n = nextProperty(properties, n))
        if (storableName(*n)) ++count;
    out.writeValue(static_cast<uint16_t>(count));
    uint32_t written = 0;
    for (const PropertyNode* n = firstProperty(properties); n && written < count; n = nextProperty(properties, n)) {
        if (!storableName(*n)) continue;
        out.writeShortText(n->name(), static_cast<uint8_t>(std::strlen(n->name())));
        const MapProperty& value = n->value;
        out.writeValue(static_cast<uint8_t>(value.type));
        if (value.type == kPropertyText) {
            out.writeLongText(value.textValue, static_cast<uint32_t>(std::strlen(value.textValue)));
        } else if (value.type == kPropertyFloat) {
            out.writeValue(value.floatValue);
        } else {
            out.writeValue(value.intValue);
        }
        ++written;
    }
}

void writeTilesets(KespOStream& out, const TilesetList& tilesets, const PathRules& paths) {
    const uint32_t total = arrayCount(tilesets);
    // Of 300 tilesets the first 255 are written. The tileset indices in the layers are stored
    // unchanged.
    const uint32_t count = total < kMaxStoredTilesets ? total : kMaxStoredTilesets;
    out.writeValue(static_cast<uint8_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const Tileset& tileset = tilesets.first[i];
        out.writeValue(tileset.transparentColor);
        char stored[kPathFieldSize];
        const uint32_t length = formStoredPath(paths, tileset.path, stored);
        out.writeShortText(stored, static_cast<uint8_t>(length));
    }
}

// The order and width of these fields are the format itself. A change here needs the same change
// in the reader's readLayer, and a new version if older files are still to be read.
void writeLayer(KespOStream& out, const Layer& layer) {
    out.writeValue(layer.width);
    out.writeValue(layer.height);
    out.writeValue(layer.tileWidth);
    out.writeValue(layer.tileHeight);
    out.writeValue(layer.tilesetIndex);
    out.writeValue(layer.collisionTilesetIndex);
    out.writeValue(layer.offsetX);
    out.writeValue(layer.offsetY);
    out.writeValue(layer.scrollX);
    out.writeValue(layer.scrollY);
    out.writeValue(layer.wrapX);
    out.writeValue(layer.wrapY);
    out.writeValue(layer.visible);
    out.writeValue(layer.opacity);
    out.writeValue(layer.tilesetLink);
    out.writeValue(layer.animationLink);
    out.writeValue(layer.frameOffsetLink);
    const uint32_t total = arrayCount(layer.subLayers);
    // The limit of 254 leaves room for the tiles in the count byte: 300 sub-layers are cut to 254,
    // and the byte holds 255.
    const uint32_t subCount = total < kMaxStoredSubLayers ? total : kMaxStoredSubLayers;
    out.writeValue(static_cast<uint8_t>(subCount + 1));
    // The tiles go first, so the reader meets a layer without grids and can decompress straight
    // into fresh memory.
    out.writeValue(kTilesData);
    out.writeCompressed(layer.tiles, payloadSize(tileGridBytes(layer)));
    for (uint32_t i = 0; i < subCount; ++i) {
        const SubLayer& sub = layer.subLayers.first[i];
        out.writeValue(kSubLayerData);
        out.writeValue(sub.cellSize);
        out.writeValue(sub.defaultValue);
        out.writeCompressed(sub.cells, payloadSize(cellGridBytes(sub)));
    }
}

void writeLayers(KespOStream& out, const LayerList& layers) {
    const uint32_t total = arrayCount(layers);
    const uint32_t count = total < kMaxStoredLayers ? total : kMaxStoredLayers;
    out.writeValue(static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < count; ++i) writeLayer(out, layers.first[i]);
}

}  // namespace

void writeMap(KespOStream& out, const MapContent& map, uint32_t blockOptions, const PathRules& paths) {
    out.writeBytes(kMapFileMagic, sizeof kMapFileMagic);
    out.writeValue(kWrittenVersion);
    // A block that is not selected is left out altogether, not written empty. Reading the file
    // back then keeps the map's present content for that part, whereas an empty block would clear
    // it.
    if (blockOptions & kWithProperties) {
        out.beginBlock(kPropertiesBlock);
        writeProperties(out, map.properties);
        out.endBlock();
    }
    if (blockOptions & kWithTilesets) {
        out.beginBlock(kTilesetsBlock);
        writeTilesets(out, map.tilesets, paths);
        out.endBlock();
    }
    if (blockOptions & kWithLayers) {
        out.beginBlock(kLayersBlock);
        writeLayers(out, map.layers);
        out.endBlock();
    }
}

}  // namespace kesp
