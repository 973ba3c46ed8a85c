#pragma once
// Kesp maps to Tiled maps and back. Fields Kesp has and Tiled lacks travel as custom
// properties named "kesp.…" (see docs/tiled.md's table), so that Kesp -> Tiled -> Kesp gives
// the same file again. What a Tiled map holds that Kesp cannot keep is listed as losses.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image_file.h"
#include "kesp_map.h"
#include "tiled_map.h"

namespace kesp::tool {

struct ToTiledOptions {
    PathSettings paths;
    std::string outputFile;                     // image paths are written relative to it
    std::optional<int32_t> level;               // the compression level the Kesp file was written at
    std::map<uint32_t, std::string> tilesetImages;  // images for tileset positions, over the file's
    std::string valueTilesBeside;  // the file the value tileset's picture is named after, when not outputFile
};

// A tileset image the conversion made (see tileset_repack.h): the Kesp tileset it is for,
// the file it belongs in (the tileset's path), and its pixels.
struct RepackedImage {
    uint32_t tilesetIndex = 0;
    std::string file;
    Image image;
};

struct KespInTiled {
    TiledMap map;
    std::vector<std::string> notes;  // sub-layers that keep the form of a property, and why
    // The picture of the value tileset that sub-layers are painted with, and the file the
    // map names for it (beside the output, named as repacked tilesets are), when there is one.
    std::optional<RepackedImage> valueTiles;
};

KespInTiled kespToTiled(KespMap& map, const ToTiledOptions& options);
// Names in a converted map, after its other properties, the level its Kesp file was written
// at, so that converting it back writes that file again. kespToTiled does it for a level in
// its options; a program that learns the level while it converts does it once it knows.
void keepLevel(TiledMap& map, int32_t level);

// The tile size of the Tiled map a Kesp map becomes (and of its value tileset): the first
// layer's with tiles of a size, else the file's default, else 16 x 16.
struct GridSize {
    uint32_t width;
    uint32_t height;
};
GridSize tiledGridOf(const KespMap& map);

struct FromTiled {
    std::vector<std::string> losses;  // what Kesp cannot keep
    std::vector<std::string> notes;   // what changes shape but is kept
    std::optional<int32_t> level;     // "kesp.compressionlevel"
    std::vector<RepackedImage> images;  // to be written beside the Kesp file before it
};

// Fills `map` (empty) from the Tiled map. Stored tileset paths are formed for a Kesp file
// named `outputFile` by `paths`; repacked tileset images are named beside it.
FromTiled tiledToKesp(const TiledMap& tiled, KespMap& map, const PathSettings& paths, const std::string& outputFile);

// Property names the conversions give Kesp's own fields.
namespace names {
constexpr const char* kPrefix = "kesp.";
constexpr const char* kBlocks = "kesp.blocks";
constexpr const char* kLevel = "kesp.compressionlevel";
constexpr const char* kProperty = "kesp.property.";    // a map property whose own name starts "kesp."
constexpr const char* kFloatBits = "kesp.floatbits.";  // a float map property that is not a finite number
constexpr const char* kIndex = "kesp.index";
constexpr const char* kPlaceholder = "kesp.placeholder";
constexpr const char* kPath = "kesp.path";
constexpr const char* kTileset = "kesp.tileset";
constexpr const char* kTileWidth = "kesp.tilewidth";
constexpr const char* kTileHeight = "kesp.tileheight";
constexpr const char* kCollisionTileset = "kesp.collisiontileset";
constexpr const char* kScrollX = "kesp.scrollx";
constexpr const char* kScrollY = "kesp.scrolly";
constexpr const char* kWrapX = "kesp.wrapx";
constexpr const char* kWrapY = "kesp.wrapy";
constexpr const char* kVisible = "kesp.visible";
constexpr const char* kOpacityBits = "kesp.opacitybits";
constexpr const char* kTilesetLink = "kesp.tilesetlink";
constexpr const char* kAnimationLink = "kesp.animationlink";
constexpr const char* kFrameOffsetLink = "kesp.frameoffsetlink";
constexpr const char* kSubLayer = "kesp.sublayer.";  // a sub-layer Tiled does not paint, as a property
constexpr const char* kSubLayerWord = " sub-layer ";   // a painted sub-layer's layer: "<its layer> sub-layer <index>"
constexpr const char* kCellSize = "kesp.cellsize";
constexpr const char* kDefaultValue = "kesp.defaultvalue";
constexpr const char* kValueTileset = "kesp.values";  // the tileset of values sub-layers are painted with
constexpr const char* kValueTilesetName = "kesp values";
constexpr const char* kValue = "kesp.value";  // a value tile's value
constexpr const char* kExtraTiles = "kesp.extratiles";
constexpr const char* kColorHigh = "kesp.colorhigh";  // the high byte of a transparent colour
}  // namespace names

}  // namespace kesp::tool
