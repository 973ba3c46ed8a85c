#pragma once
// A Tiled map as TMX and Tiled's JSON both describe it, as far as the conversions read and
// write it. Property values keep their text form; names and texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kesp::tool {

struct TiledProperty {
    std::string name;
    std::string type = "string";  // string, int, float, bool, color, file, object, class
    std::string value;
};

// Tiled's flag bits of a gid: flips and rotation.
constexpr uint32_t kGidFlags = 0xF0000000u;

// One tile's own properties in a tileset.
struct TiledTile {
    uint32_t id = 0;
    std::vector<TiledProperty> properties;
};

struct TiledTileset {
    uint32_t firstGid = 1;
    std::string name;
    uint32_t tileWidth = 0;
    uint32_t tileHeight = 0;
    uint32_t tileCount = 0;
    uint32_t columns = 0;
    uint32_t margin = 0;
    uint32_t spacing = 0;
    std::string image;     // as written: relative to `folder`, or absolute; empty for none
    std::string folder;    // the folder of the file that names the image (map or .tsx)
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    // The size the file said its image has, where the image itself is another (which wins).
    uint32_t declaredImageWidth = 0;
    uint32_t declaredImageHeight = 0;
    std::optional<uint32_t> transparent;  // 0xRRGGBB
    std::string source;    // an external tileset file, as the map names it
    std::vector<TiledProperty> properties;
    std::vector<TiledTile> tiles;  // the tiles that have properties of their own
    std::vector<std::string> unsupported;  // what it holds that Kesp cannot, in words
};

struct TiledLayer {
    enum class Kind { kTiles, kObjects, kImage, kGroup };
    Kind kind = Kind::kTiles;
    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    double offsetX = 0;
    double offsetY = 0;
    double opacity = 1;
    std::string opacityText;  // the attribute as written, for exact float values
    double parallaxX = 1;
    double parallaxY = 1;
    bool visible = true;
    std::string tint;
    std::string className;  // Tiled 1.9 and later
    std::vector<uint32_t> gids;  // width x height, row-major, flags included
    std::vector<TiledProperty> properties;
    std::vector<TiledLayer> children;  // of a group
    bool chunked = false;             // read from chunks of an infinite map
    int64_t originX = 0, originY = 0;  // top-left cell of the chunks' area
};

struct TiledMap {
    std::string orientation = "orthogonal";
    std::string renderOrder = "right-down";
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t tileWidth = 16;
    uint32_t tileHeight = 16;
    bool infinite = false;
    std::vector<TiledProperty> properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;
    std::vector<std::string> unsupported;
    std::string folder;  // where the map file is
};

// How tile layer data is written.
enum class DataEncoding { kCsv, kXml, kBase64, kZlib, kGzip };

// The largest layer the tools read or write, in cells.
constexpr uint64_t kMaxLayerCells = uint64_t{1} << 26;

}  // namespace kesp::tool
