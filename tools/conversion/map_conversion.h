#pragma once
// The conversions as whole files, done alike by kesp-map and by the Tiled extension: a Kesp
// file read for converting (with the level that writes it again byte for byte), a Tiled map
// file read and converted, and the lines that tell what a conversion lost or changed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conversion.h"
#include "kesp_map.h"

namespace kesp::tool {

// Told before each long step, in words ("reading map.kmap").
using StepListener = std::function<void(const std::string& step)>;

struct KespFileRead {
    LoadResult load;
    std::optional<int32_t> level;  // the first level that writes the file again, when learnt
};

// Reads a Kesp file, whose bytes are `bytes`, into `map` (empty). Throws ToolError when it
// does not load, with the reader's sentence for why. `withLevel`: learn the compression level
// it was written at.
KespFileRead readKespForConversion(const std::string& file, const std::vector<uint8_t>& bytes, const PathSettings& paths,
                                   KespMap& map, bool withLevel, const StepListener& step);

// Whether a report tells damage in the file itself, rather than a tileset image that is not
// where the file says.
bool isDamage(const MapReadReport& report);

// Reads a Tiled map, TMX when `tmx` and Tiled's JSON otherwise, from `content` (the file
// `file` holds) and converts it into `map` (empty) as for a Kesp file named `outputFile`.
FromTiled convertTiledMap(const std::string& file, const std::string& content, bool tmx, const PathSettings& paths,
                          KespMap& map, const std::string& outputFile, const StepListener& step);

// Each distinct line once, in the order first met, with how often it came when more than
// once: "... (3 times)".
std::vector<std::string> countedLines(const std::vector<std::string>& lines);

}  // namespace kesp::tool
