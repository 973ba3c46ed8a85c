#pragma once
// Reads a map file of any accepted version through an open stream into the map's parts.
#include <cstdint>

#include "mapfile/kesp_istream.h"
#include "mapfile/map_content.h"
#include "mapfile/map_read_listener.h"
#include "mapfile/tileset_paths.h"

namespace kesp {

struct MapReadSettings {
    uint32_t blockOptions;
    PathRules paths;
    uint32_t windowValue;  // for every tileset the file adds
    // Gives a tileset its image from the file at its path (which exists); the context is
    // handed through. False only when memory ran out.
    bool (*loadTilesetImage)(Tileset& tileset, void* context);
    void* imageContext;
    // Releases the images of the tilesets a tilesets block replaces.
    ImageRelease releaseImage;
};

// True when the file was a map file whose block list ended without a fault and memory
// sufficed for all it held. Parts whose blocks were read keep what was read even when the
// result is false.
bool readMap(KespIStream& in, const MapContent& map, const MapReadSettings& settings);
// The same read, and the listener (if any) hears what was skipped or mended on the way. A
// program that calls only the first links none of the listener's code.
bool readMap(KespIStream& in, const MapContent& map, const MapReadSettings& settings, MapReadListener* listener);

}  // namespace kesp
