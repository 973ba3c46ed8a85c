/*
 * Walks the block list of a map file and replaces the map's properties, tilesets and layers with
 * what the selected blocks hold. readMap picks one of two instances of the reader template and
 * calls read, which runs readBlocks and lets a stream read error overrule its result. Each block
 * id leads to a method that reads on from where the stream stands, so it has to take exactly the
 * bytes its entries occupy. A file that ends early after its version does not fail the load by
 * that alone, while a memory shortage is kept in a flag and turns the result false.
 */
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

// The reader with a listener tells it what it meets; the reader without one (the load
// action's) is the same code with every finding compiled away.
template <bool kListening>
class MapReader {
public:
    // Without a listener fileBytes_ stays 0, so offset() gives a usable value only in the
    // listening instance. Both the grid budget and the offsets start from the bytes remaining now,
    // so the reader must be built before anything is read from the stream.
    MapReader(KespIStream& in, const MapContent& map, const MapReadSettings& settings, MapReadListener* listener)
        : in_(in), map_(map), settings_(settings), grids_(in.remaining()), listener_(listener),
          fileBytes_(kListening ? in.remaining() : 0) {}

    // A file the system could not read whole fails however far the blocks went.
    bool read() {
        // The blocks are read first because a read error can turn up at any point of the walk. Its
        // report then carries the offset marked last.
        const bool read = readBlocks();
        return in_.readError() ? fault(MapReadFinding::kReadError) : read;
    }

private:
    bool readBlocks() {
        // A file shorter than ten bytes is judged by what it has. The magic followed by the single
        // byte 5 gives version 5, below 256, and is refused as an unsupported version. The bytes 5
        // and 1 give 5 + 256 = 261, which is accepted.
        uint8_t bytes[kMapFileHeaderSize] = {};
        const MapFileHeader header = readMapFileHeader(bytes, in_.readBytes(bytes, sizeof bytes));
        if (!header.magic) return fault(MapReadFinding::kNotAMapFile);
        version_ = header.version;
        if (kListening) {
            // A version report points at offset 8, right behind the magic.
            at_ = sizeof kMapFileMagic;
            listener_->version(version_);
        }
        if (version_ < kOldestVersion || version_ > kWrittenVersion)
            return fault(MapReadFinding::kUnsupportedVersion, 0, version_);
        // A method that gives up in the middle of its block for lack of memory leaves the stream
        // there. That does no harm to the next header because this condition ends the loop first.
        while (in_.good() && !outOfMemory()) {
            mark();
            const uint32_t start = at_;
            const BlockHeader block = in_.readBlockHeader();
            if (kListening) noteBlock(block, start);
            // An id of 0 ends the list without a fault, and bytes behind it stay unread.
            if (block.id == 0) break;
            if (block.id == kPropertiesBlock) {
                // A block that is not selected leaves its part of the map as it was, since the
                // clearing is done inside the read methods. Skipping is the one place where the
                // walk depends on the block's size field.
                if (!selected(kWithProperties)) in_.skipBlock(block);
                else if (!readProperties()) return false;
            } else if (block.id == kTilesetsBlock) {
                if (!selected(kWithTilesets)) in_.skipBlock(block);
                else readTilesets();
            } else if (block.id == kLayersBlock) {
                if (!selected(kWithLayers)) in_.skipBlock(block);
                else readLayers();
            } else {
                // a header cut short by the end of the file ends the list
                return in_.eof() || fault(MapReadFinding::kUnknownBlock, 0, block.id);
            }
            if (kListening) noteBlockEnd(block, start);
        }
        return !outOfMemory();
    }

    // Where the reader stands; the end of the file once a read has failed.
    uint32_t offset() { return fileBytes_ - in_.remaining(); }
    // Reports name the offset where the item they concern begins: marked before it is read.
    void mark() {
        if (kListening) at_ = offset();
    }

    // The offset comes from at_, not from the arguments, so the caller must have marked the item,
    // or set at_ back to it, beforehand.
    void note(MapReadFinding finding, uint32_t index = 0, uint64_t a = 0, uint64_t b = 0, uint64_t c = 0,
              const char* name = nullptr, uint32_t subIndex = 0) {
        if (kListening) listener_->report(MapReadReport{finding, at_, index, subIndex, a, b, c, name});
    }
    bool fault(MapReadFinding finding, uint32_t index = 0, uint64_t a = 0) {
        note(finding, index, a);
        return false;
    }

    // A header that hit the end of the file is reported only if part of its id arrived. A file
    // that simply stops after its last block therefore raises no finding.
    void noteBlock(const BlockHeader& block, uint32_t start) {
        if (!in_.good()) {
            if (block.id != 0) note(MapReadFinding::kBlockHeaderCutShort, 0, block.id);
            return;
        }
        listener_->block(block.id, start, block.size);
        if (block.id == 0) note(MapReadFinding::kZeroBlockId, 0, in_.remaining());
    }
    void noteBlockEnd(const BlockHeader& block, uint32_t start) {
        // The 8 bytes are the header's id and size, four each. A block starting at offset 10 whose
        // entries end at 25 took 25 - 10 - 8 = 7 bytes, which is compared with its size field. The
        // difference is only reported, and reading goes on where the entries ended.
        const uint32_t taken = offset() - start - 8;
        at_ = start;
        if (in_.good() && taken != block.size) note(MapReadFinding::kBlockSizeDiffers, 0, block.id, block.size, taken);
    }

    // Something the file holds could not be given memory: the load did not complete.
    bool outOfMemory() const { return memoryShort_ || grids_.outOfMemory() || in_.outOfMemory(); }
    // The flag is never cleared again, so one failed allocation makes the whole load return false
    // even if later ones succeed.
    bool allocated(bool done) {
        if (!done) memoryShort_ = true;
        return done;
    }

    bool selected(uint32_t option) const { return (settings_.blockOptions & option) != 0; }

    // False on a type the format does not have.
    bool readProperties() {
        // Versions 256 to 258 keep two tile size values here and no properties, so the map's
        // present properties are not cleared. Versions 256 and 257 use these values in readLayer,
        // which therefore needs this block to come before the layers.
        if (version_ < kVersionMapProperties) {
            in_.readValue(map_.defaultTileWidth);
            in_.readValue(map_.defaultTileHeight);
            return true;
        }
        clearProperties(map_.properties);
        uint16_t count = 0;
        in_.readValue(count);
        for (uint32_t i = 0; i < count && in_.good(); ++i) {
            mark();
            char name[kShortTextSize];
            in_.readShortText(name);
            uint8_t type = 0;
            // A missing type means the file ended inside the entry, which is no fault. An entry
            // with a type above the known ones does fail the load, as the length of its value
            // cannot be known.
            if (!in_.readValue(type)) return cutShort(i, count);
            if (type > kPropertyText) return fault(MapReadFinding::kBadPropertyType, i, type);
            if (!readPropertyValue(name, type, i)) return cutShort(i, count);
        }
        return true;
    }

    // Returns true so that the caller can pass it on as the result of readProperties: entries
    // stored so far are kept and the load is not failed by the cut.
    bool cutShort(uint32_t entry, uint32_t count) {
        note(MapReadFinding::kPropertiesCutShort, entry, count);
        return true;
    }

    void storeProperty(const char* name, const MapProperty& value, uint32_t entry) {
        // The lookup has to come before the insertion, or it would find the entry just stored and
        // report each name as a duplicate.
        if (kListening && findProperty(map_.properties, name)) note(MapReadFinding::kDuplicateProperty, entry, 0, 0, 0, name);
        allocated(insertPropertyIfAbsent(map_.properties, name, value));
    }

    // Stores the entry when its value arrived whole; false when it did not.
    bool readPropertyValue(const char* name, uint8_t type, uint32_t entry) {
        MapProperty value{};
        value.type = type;
        if (type != kPropertyText) {
            // Floats are read through intValue too, while the writer sends them from floatValue,
            // so this relies on both fields sharing their size and storage.
            if (!in_.readValue(value.intValue)) return false;
            storeProperty(name, value, entry);
            return true;
        }
        uint32_t length = 0;
        if (!in_.readValue(length)) return false;
        // Checked before allocating: a length of 4,000,000,000 in a file with 100 bytes left
        // counts as a cut file, not as a memory shortage.
        if (length > in_.remaining()) {
            in_.skipBytes(length);  // cut short by the end of the file: not stored
            return false;
        }
        char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        // The text's bytes are still skipped, so the next entry is read from its proper place.
        // True here means only that the entry was passed; the flag set by allocated fails the load
        // later.
        if (!allocated(text != nullptr)) {
            note(MapReadFinding::kPropertyTextTooLarge, entry, length);
            in_.skipBytes(length);
            return true;
        }
        in_.readBytes(text, length);
        text[length] = '\0';
        // The buffer is freed a few lines below, so nothing may hold on to this pointer after
        // storeProperty returns.
        value.textValue = text;
        storeProperty(name, value, entry);
        std::free(text);
        return true;
    }

    void readTilesets() {
        // The old tilesets go before the count is read, so a block with count 0 leaves the map
        // without any.
        deleteAllTilesets(map_.tilesets, map_.currentTileset, settings_.releaseImage);
        uint8_t count = 0;
        in_.readValue(count);
        // The end of the file does not stop this loop. With a count of 5 and data for 2 entries,
        // five tilesets are still appended, and cutTileset_ keeps the cut from being reported more
        // than once.
        for (uint32_t i = 0; i < count; ++i) {
            mark();
            Tileset* tileset = appendTileset(map_.tilesets, map_.currentTileset, settings_.windowValue);
            uint32_t color = kDefaultTransparentColor;
            in_.readValue(color);
            if (kListening) listener_->tilesetPath(i, offset());
            char stored[kShortTextSize];
            in_.readShortText(stored);
            if (kListening && !in_.good() && !cutTileset_) {
                cutTileset_ = true;
                note(MapReadFinding::kTilesetsCutShort, i, count);
            }
            if (!allocated(tileset != nullptr)) {
                note(MapReadFinding::kTilesetNotAdded, i);
                return;
            }
            tileset->transparentColor = color;
            resolveStoredPath(settings_.paths, stored, tileset->path);
            // A tileset whose file is not there stays in the list without an image and does not
            // fail the load. Of those that have a file, the one handled last is left as the
            // current tileset.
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
        // As with tilesets, the count decides how many layers are made even when the file ends
        // sooner. The cut is reported for the layer in which the stream first failed.
        for (uint32_t i = 0; i < count; ++i) {
            mark();
            if (kListening) layerStart_ = at_;
            Layer* layer = appendNewLayer(map_.layers);
            if (!allocated(layer != nullptr)) {
                note(MapReadFinding::kLayerNotAdded, i);
                return;
            }
            layerIndex_ = i;
            readLayer(*layer);
            if (kListening && !in_.good() && !cutLayer_) {
                cutLayer_ = true;
                at_ = layerStart_;
                note(MapReadFinding::kLayersCutShort, i, count);
            }
        }
    }

    void readLayer(Layer& layer) {
        // The size is held in locals because the layer has no grid of that size yet. The data
        // blocks below pass it on, and the grid is sized when the first of them needs it.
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
        // In files older than version 260 the links keep the values appendNewLayer gave them.
        if (version_ >= kVersionLayerLinks) {
            in_.readValue(layer.tilesetLink);
            in_.readValue(layer.animationLink);
        }
        if (version_ >= kVersionFrameOffsetLink) in_.readValue(layer.frameOffsetLink);
        // This count covers the tiles as well as the sub-layers: a layer with two sub-layers has
        // 3.
        uint8_t dataBlocks = 0;
        in_.readValue(dataBlocks);
        bool tilesRead = false;
        for (uint32_t i = 0; i < dataBlocks && in_.good(); ++i) {
            mark();
            uint32_t id = 0;
            in_.readValue(id);
            if (id == kTilesData) {
                readTiles(layer, width, height);
                tilesRead = true;
            } else if (id == kSubLayerData) {
                readSubLayer(layer, width, height);
            } else {
                // An unknown data block is assumed to be an id followed directly by a compressed
                // payload, so it can be passed over without knowing its meaning.
                if (in_.good()) note(MapReadFinding::kUnknownDataBlock, layerIndex_, id);
                in_.skipCompressed();
            }
        }
        if (kListening && !tilesRead && in_.good() && width != 0 && height != 0) {
            at_ = layerStart_;
            note(MapReadFinding::kNoTilesBlock, layerIndex_, width, height);
        }
    }

    // A layer without grids yet gets its tiles in fresh memory, unwritten: the payload is
    // decompressed straight into it and whatever it leaves is made empty after.
    void readTiles(Layer& layer, uint32_t width, uint32_t height) {
        // A layer is no longer bare when a sub-layer block came first and sized it, or when a
        // second tiles block follows. The other branch then sizes the layer with its sub-layers
        // and does not complete the tiles after a short payload.
        if (layerIsBare(layer)) {
            if (grids_.sizeBareLayer(layer, width, height) && layer.tiles)
                completeLayerTiles(layer, readTileGrid(layer));
            else
                skipRefused(width, height);
        } else if (grids_.sizeLayer(layer, width, height) && layer.tiles) {
            readTileGrid(layer);
        } else {
            skipRefused(width, height);
        }
    }

    // Decompresses the layer's tiles into its grid; returns how many bytes were written.
    uint32_t readTileGrid(Layer& layer) {
        const uint32_t expected = payloadSize(tileGridBytes(layer));
        const uint32_t written = in_.readCompressed(layer.tiles, expected);
        if (written < expected) note(MapReadFinding::kTilesShort, layerIndex_, written, expected);
        return written;
    }

    // The payload is skipped even if no grid could be made, otherwise its bytes would be taken for
    // the next data block id. A size with a zero side has no tiles to lose and is not reported.
    void skipRefused(uint32_t width, uint32_t height) {
        if (width != 0 && height != 0) note(MapReadFinding::kGridRefused, layerIndex_, width, height);
        in_.skipCompressed();
    }

    // The sub-layer takes the layer's size. Should the layer not have the entry's size yet
    // (its tiles came later, or not at all), it is sized here, as its tiles would have.
    void readSubLayer(Layer& layer, uint32_t width, uint32_t height) {
        uint8_t cellSize = 0;
        uint32_t defaultValue = 0;
        in_.readValue(cellSize);
        in_.readValue(defaultValue);
        const bool sized = grids_.sizeLayer(layer, width, height);
        // The sub-layer is added even if the sizing was refused. The cell size byte is taken as
        // signed, so 255 is passed on as -1, while a refusal reports the byte as 255.
        SubLayer* sub = grids_.addSubLayer(layer, static_cast<int8_t>(cellSize), defaultValue);
        uint32_t written = 0;
        if (sized && sub && sub->cells) {
            const uint32_t expected = payloadSize(cellGridBytes(*sub));
            written = in_.readCompressed(sub->cells, expected);
            // The new sub-layer is the last one, so its index is the count less one: 2 when there
            // are now three. A refused one was not added, and the count itself is the index it
            // would have had.
            if (written < expected)
                note(MapReadFinding::kCellsShort, layerIndex_, written, expected, 0, nullptr,
                     arrayCount(layer.subLayers) - 1);
        } else {
            if (!sized) note(MapReadFinding::kGridRefused, layerIndex_, width, height);
            else if (!sub) note(MapReadFinding::kSubLayerRefused, layerIndex_, cellSize, 0, 0, nullptr, arrayCount(layer.subLayers));
            in_.skipCompressed();
        }
        if (sub) completeSubLayerCells(*sub, written);  // its cells arrive unwritten
    }

    KespIStream& in_;
    const MapContent& map_;
    const MapReadSettings& settings_;
    GridBudget grids_;
    MapReadListener* listener_;
    uint32_t fileBytes_;
    uint16_t version_ = 0;
    uint32_t layerIndex_ = 0;
    // The offset that the next finding will carry.
    uint32_t at_ = 0;
    // Kept apart from at_, which moves on with each data block, so that findings about a whole
    // layer can point back to its start.
    uint32_t layerStart_ = 0;
    bool cutTileset_ = false;
    bool cutLayer_ = false;
    bool memoryShort_ = false;
};

}  // namespace

bool readMap(KespIStream& in, const MapContent& map, const MapReadSettings& settings) {
    return MapReader<false>(in, map, settings, nullptr).read();
}

bool readMap(KespIStream& in, const MapContent& map, const MapReadSettings& settings, MapReadListener* listener) {
    // The listening instance uses its listener without testing it for null, so a null one must be
    // turned away here.
    if (!listener) return readMap(in, map, settings);
    return MapReader<true>(in, map, settings, listener).read();
}

}  // namespace kesp
