#pragma once
// Maps, images and folders for kesp-map's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image_file.h"
#include "kesp_map.h"

namespace kesp::test {

// A scratch folder, removed with everything in it when the test ends.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& leaf) const { return path_ + "/" + leaf; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A tileset image of columns x rows tiles of w x h: each tile one colour with a darker
// one-pixel cross, and the magenta of the transparent colour in its top-left pixel.
tool::Image tileImage(uint32_t columns, uint32_t rows, uint32_t w, uint32_t h);
uint32_t pixelAt(const tool::Image& image, uint32_t x, uint32_t y);  // 0xAABBGGRR

// Tile layer data as Tiled writes it compressed with zstd: the base64 of one frame over the
// gids, little-endian (the tools read zstd, and write zlib and gzip only).
std::string zstdLayerData(const std::vector<uint32_t>& gids);

// Test maps, each built through the model. `folder` holds their tileset images.
using MapBuilder = std::function<void(tool::KespMap&, const std::string& folder)>;
struct NamedMap {
    const char* name;
    MapBuilder build;
    bool tiledKeepsIt;  // every value survives Tiled's own reading and writing
};
const std::vector<NamedMap>& testMaps();

Layer& addLayer(tool::KespMap& map, uint32_t width, uint32_t height, uint16_t tileWidth = 16, uint16_t tileHeight = 16);
void addTileset(tool::KespMap& map, const std::string& path, uint32_t color = 0xFF00FF);
void addIntProperty(tool::KespMap& map, const std::string& name, int32_t value);
void addFloatProperty(tool::KespMap& map, const std::string& name, float value);
void addTextProperty(tool::KespMap& map, const std::string& name, const std::string& value);
// Tile (column, row) at every cell, from a formula of the cell's position.
void fillTiles(Layer& layer, const std::function<Tile(uint32_t x, uint32_t y)>& tile);
// Every sub-layer's cell bytes, in order.
std::vector<std::vector<uint8_t>> subLayerCells(const Layer& layer);

std::string readText(const std::string& file);
void writeText(const std::string& file, const std::string& text);

// Runs kesp-map (or any command) through the shell; returns the exit status and what it
// wrote to standard error.
struct Outcome {
    int status;
    std::string err;
    std::string out;
};
Outcome run(const std::string& command);
// The command that runs kesp-map: the built binary, or KESP_MAP_COMMAND when set (the tool
// compiled to JavaScript, run by node).
std::string kespMap();
std::string quote(const std::string& text);

// Real Tiled maps, copied into `folder` with their tilesets and images: the examples Debian
// ships with Tiled (gzipped ones unpacked) and a Debian game's maps. The map files (TMX and
// JSON), sorted.
std::vector<std::string> realTiledMaps(const ScratchFolder& folder);
// Whether a TMX or JSON map file says it is orthogonal.
bool isOrthogonalMap(const std::string& file);

}  // namespace kesp::test
