#pragma once
// The map object's parts that map files read and write, owned without a host, and the save
// and load steps of the map object's two file actions over them: the native build of the
// map core has no host to run those actions.
#include <cstdint>

#include "mapfile/map_content.h"

namespace kesp::test {

struct CoreMapRecord {
    LayerList* layers = createLayerList();
    TilesetList* tilesets = createTilesetList();
    PropertyMap* mapProperties = createPropertyMap();
    Tileset* currentTileset = nullptr;
    Layer* currentLayer = nullptr;
    uint8_t redraw = 0;
    uint16_t defaultTileWidth = 16;
    uint16_t defaultTileHeight = 16;
    int8_t compressionLevel = 6;
    uint32_t blockOptions = 3;
    uint32_t tilesetOrigin = 2;
    char userPath[256] = {};
    char appPath[256] = {};
};

class CoreMapHost {
public:
    CoreMapHost() = default;
    ~CoreMapHost();
    CoreMapHost(const CoreMapHost&) = delete;
    CoreMapHost& operator=(const CoreMapHost&) = delete;

    void create() {}
    CoreMapRecord& record() { return record_; }
    // Each returns the trigger the action would raise: file saved or saving failed, file
    // loaded or loading failed.
    int32_t save(const char* fileName);
    int32_t load(const char* fileName);

private:
    CoreMapRecord record_;
};

}  // namespace kesp::test
