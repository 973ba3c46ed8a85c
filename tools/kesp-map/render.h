#pragma once
// Draws a Kesp map as a viewport draws an unscrolled view of it: layers in order, each
// visible one at its offset with its opacity, tiles cut from its tileset's image at the
// layer's tile size, the tileset's transparent colour left out, wrapping layers repeated;
// with its sub-layers, if asked, as Tiled shows them painted with value tiles.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "image_file.h"
#include "kesp_map.h"

namespace kesp::tool {

struct RenderOptions {
    std::vector<uint32_t> layers;                   // only these (in map order); all visible ones when empty
    std::map<uint32_t, std::string> tilesetImages;  // images for tileset positions, over the file's
    std::map<uint32_t, Image> madeImages;           // images made for tileset positions, under those given
    bool subLayers = false;  // each drawn layer's painted sub-layers over it, as Tiled shows them
};

// Throws ToolError when a tileset that a drawn layer needs has no readable image.
Image renderMap(const KespMap& map, const RenderOptions& options);

}  // namespace kesp::tool
