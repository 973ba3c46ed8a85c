#include "mapfile/map_reader.h"

#include <cstdlib>
#include <cstring>

#include "mapfile/layer_loading.h"
#include "mapfile/map_file_format.h"
#include "model/layer_grid.h"
#include "model/sub_layer_ops.h"
#include "platform/paths.h"

namespace kesp {

namespace {

class MapReader {
public:
    MapReader(KespIStream& in, const MapContent& map, const MapReadSettings& settings)
        : in_(in), map_(map), settings_(settings), grids_(in.remaining()) {}

    bool read() {
        char magic[sizeof kMapFileMagic] = {};
        in_.readBytes(magic, sizeof magic);
        if (std::memcmp(magic, kMapFileMagic, sizeof magic) != 0) return false;
        in_.readValue(version_);
        if (version_ < kOldestVersion || version_ > kWrittenVersion) return false;
        while (in_.good() && !outOfMemory()) {
            const BlockHeader block = in_.readBlockHeader();
            if (block.id == 0) break;
            if (block.id == kPropertiesBlock) {
                if (!selected(kWithProperties)) in_.skipBlock(block);
                else if (!readProperties()) return false;
            } else if (block.id == kTilesetsBlock) {
                if (!selected(kWithTilesets)) in_.skipBlock(block);
                else readTilesets();
            } else if (block.id == kLayersBlock) {
                if (!selected(kWithLayers)) in_.skipBlock(block);
                else readLayers();
            } else {
                return in_.eof();  // a header cut short by the end of the file ends the list
            }
        }
        return !outOfMemory();
    }

private:
    // Something the file holds could not be given memory: the load did not complete.
    bool outOfMemory() const { return memoryShort_ || grids_.outOfMemory() || in_.outOfMemory(); }
    bool allocated(bool done) {
        if (!done) memoryShort_ = true;
        return done;
    }

    bool selected(uint32_t option) const { return (settings_.blockOptions & option) != 0; }

    // False on a type the format does not have.
    bool readProperties() {
        if (version_ < kVersionMapProperties) {
            in_.readValue(map_.defaultTileWidth);
            in_.readValue(map_.defaultTileHeight);
            return true;
        }
        clearProperties(map_.properties);
        uint16_t count = 0;
        in_.readValue(count);
        for (uint32_t i = 0; i < count && in_.good(); ++i) {
            char name[kShortTextSize];
            in_.readShortText(name);
            uint8_t type = 0;
            if (!in_.readValue(type)) return true;
            if (type > kPropertyText) return false;
            if (!readPropertyValue(name, type)) return true;
        }
        return true;
    }

    // Stores the entry when its value arrived whole; false when it did not.
    bool readPropertyValue(const char* name, uint8_t type) {
        MapProperty value{};
        value.type = type;
        if (type != kPropertyText) {
            if (!in_.readValue(value.intValue)) return false;
            allocated(insertPropertyIfAbsent(map_.properties, name, value));
            return true;
        }
        uint32_t length = 0;
        if (!in_.readValue(length)) return false;
        if (length > in_.remaining()) {
            in_.skipBytes(length);  // cut short by the end of the file: not stored
            return false;
        }
        char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        if (!allocated(text != nullptr)) {
            in_.skipBytes(length);
            return true;
        }
        in_.readBytes(text, length);
        text[length] = '\0';
        value.textValue = text;
        allocated(insertPropertyIfAbsent(map_.properties, name, value));
        std::free(text);
        return true;
    }

    void readTilesets() {
        deleteAllTilesets(map_.tilesets, map_.currentTileset);
        uint8_t count = 0;
        in_.readValue(count);
        for (uint32_t i = 0; i < count; ++i) {
            Tileset* tileset = appendTileset(map_.tilesets, map_.currentTileset, settings_.windowValue);
            uint32_t color = kDefaultTransparentColor;
            in_.readValue(color);
            char stored[kShortTextSize];
            in_.readShortText(stored);
            if (!allocated(tileset != nullptr)) return;
            tileset->transparentColor = color;
            resolveStoredPath(settings_.paths, stored, tileset->path);
            if (originUsesFiles(settings_.paths.origin) && platform::pathExists(tileset->path)) {
                map_.currentTileset = tileset;
                if (!allocated(settings_.loadTilesetImage(*tileset, settings_.imageContext))) return;
            }
        }
    }

    void readLayers() {
        clearLayerList(map_.layers);
        uint16_t count = 0;
        if (version_ < kVersionWideLayerCount) {
            uint8_t shortCount = 0;
            in_.readValue(shortCount);
            count = shortCount;
        } else {
            in_.readValue(count);
        }
        for (uint32_t i = 0; i < count; ++i) {
            Layer* layer = appendNewLayer(map_.layers);
            if (!allocated(layer != nullptr)) return;
            readLayer(*layer);
        }
    }

    void readLayer(Layer& layer) {
        uint32_t width = 0, height = 0;
        in_.readValue(width);
        in_.readValue(height);
        if (version_ >= kVersionLayerTileSize) {
            in_.readValue(layer.tileWidth);
            in_.readValue(layer.tileHeight);
        } else {
            layer.tileWidth = map_.defaultTileWidth;
            layer.tileHeight = map_.defaultTileHeight;
        }
        in_.readValue(layer.tilesetIndex);
        in_.readValue(layer.collisionTilesetIndex);
        in_.readValue(layer.offsetX);
        in_.readValue(layer.offsetY);
        in_.readValue(layer.scrollX);
        in_.readValue(layer.scrollY);
        in_.readValue(layer.wrapX);
        in_.readValue(layer.wrapY);
        in_.readValue(layer.visible);
        in_.readValue(layer.opacity);
        if (version_ >= kVersionLayerLinks) {
            in_.readValue(layer.tilesetLink);
            in_.readValue(layer.animationLink);
        }
        if (version_ >= kVersionFrameOffsetLink) in_.readValue(layer.frameOffsetLink);
        uint8_t dataBlocks = 0;
        in_.readValue(dataBlocks);
        for (uint32_t i = 0; i < dataBlocks && in_.good(); ++i) {
            uint32_t id = 0;
            in_.readValue(id);
            if (id == kTilesData) readTiles(layer, width, height);
            else if (id == kSubLayerData) readSubLayer(layer, width, height);
            else in_.skipCompressed();
        }
    }

    // A layer without grids yet gets its tiles in fresh memory, unwritten: the payload is
    // decompressed straight into it and whatever it leaves is made empty after.
    void readTiles(Layer& layer, uint32_t width, uint32_t height) {
        if (layerIsBare(layer)) {
            if (grids_.sizeBareLayer(layer, width, height) && layer.tiles)
                completeLayerTiles(layer, in_.readCompressed(layer.tiles, tileGridBytes(layer)));
            else
                in_.skipCompressed();
        } else if (grids_.sizeLayer(layer, width, height) && layer.tiles) {
            in_.readCompressed(layer.tiles, tileGridBytes(layer));
        } else {
            in_.skipCompressed();
        }
    }

    // The sub-layer takes the layer's size. Should the layer not have the entry's size yet
    // (its tiles came later, or not at all), it is sized here, as its tiles would have.
    void readSubLayer(Layer& layer, uint32_t width, uint32_t height) {
        uint8_t cellSize = 0;
        uint32_t defaultValue = 0;
        in_.readValue(cellSize);
        in_.readValue(defaultValue);
        const bool sized = grids_.sizeLayer(layer, width, height);
        SubLayer* sub = grids_.addSubLayer(layer, static_cast<int8_t>(cellSize), defaultValue);
        uint32_t written = 0;
        if (sized && sub && sub->cells)
            written = in_.readCompressed(sub->cells, cellGridBytes(*sub));
        else
            in_.skipCompressed();
        if (sub) completeSubLayerCells(*sub, written);  // its cells arrive unwritten
    }

    KespIStream& in_;
    const MapContent& map_;
    const MapReadSettings& settings_;
    GridBudget grids_;
    uint16_t version_ = 0;
    bool memoryShort_ = false;
};

}  // namespace

bool readMap(KespIStream& in, const MapContent& map, const MapReadSettings& settings) {
    return MapReader(in, map, settings).read();
}

}  // namespace kesp
