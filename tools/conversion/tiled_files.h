#pragma once
// Reading and writing Tiled maps: TMX (with external .tsx tilesets) and Tiled's JSON format.
// Readers check every number and size and throw ToolError with one line on anything they
// cannot take.
#include <string>

#include "layer_data.h"
#include "tiled_map.h"
#include "tiled_read_bounds.h"

namespace kesp::tool {

TiledMap readTmx(const std::string& fileName, const std::string& content);
// An external tileset file with the first gid the map gives it: a .tsx, or Tiled's JSON
// tileset (.tsj, .json); readExternalTileset reads the file and tells them by their content,
// for a map of either format may name either.
TiledTileset readTsx(const std::string& fileName, const std::string& content, uint32_t firstGid);
TiledTileset readTsj(const std::string& fileName, const std::string& content, uint32_t firstGid);
TiledTileset readExternalTileset(const std::string& fileName, uint32_t firstGid);

// A map's layer data in the encoding it is written with: the base64 text of every layer's
// data for base64 encodings (compressed on every core), nothing for CSV and XML, which the
// writers make from the gids as they go. Made apart from the writing, so that a program can
// make it while other work goes on. `level`: zlib's level for compressed data (layer_data.h).
struct LayerData {
    DataEncoding encoding;
    std::vector<std::string> base64;
};
LayerData encodeLayerData(const TiledMap& map, DataEncoding encoding, int level = kKeptDataLevel);

std::string writeTmx(const TiledMap& map, const LayerData& data);

TiledMap readTiledJson(const std::string& fileName, const std::string& content);
std::string writeTiledJson(const TiledMap& map, const LayerData& data);

// Places the chunks of an infinite map's layer (each at its cell position) into one grid
// over the area they cover, taken from the read's bounds.
struct Chunk {
    int64_t x, y;
    uint32_t width, height;
    std::vector<uint32_t> gids;
};
void placeChunks(TiledLayer& layer, const std::vector<Chunk>& chunks, TiledReadBounds& bounds);

// What an encoding of base64 names as its compression: "zlib", "gzip" or "" (none).
std::string compressionOf(DataEncoding encoding);

// What Tiled takes from a tileset's image: its size, then the columns and tile count a
// tileset leaves out, or all of them where the image's size is not the one the file says.
// Called by both readers once a tileset's own values are read.
void completeFromImage(TiledTileset& tileset);
// The file a tileset's image is in: its path as written, from the tileset's folder unless
// absolute. Empty for a tileset without image.
std::string imageFileOf(const TiledTileset& tileset);

std::string folderOf(const std::string& fileName);
// Shortest decimal text that reads back as the same float.
std::string floatText(float value);
// The number a text gives, or false; the whole text must be the number.
bool parseFloat(const std::string& text, float& value);
bool parseDouble(const std::string& text, double& value);
bool parseInt(const std::string& text, int64_t& value);

}  // namespace kesp::tool
