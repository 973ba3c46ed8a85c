#pragma once
// The subcommands of kesp-map. Each returns the exit status and throws ToolError for a
// failure that ends it.
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kesp_map.h"
#include "tiled_map.h"

namespace kesp::tool {

enum class MapFormat { kKesp, kTmx, kJson };

struct CommonOptions {
    PathSettings paths;
    std::map<uint32_t, std::string> tilesetImages;
};

int runInfo(const std::string& file, bool json, const CommonOptions& options, std::ostream& out);
// 0 clean, 1 damaged but loads, 2 does not load.
int runCheck(const std::string& file, const CommonOptions& options, std::ostream& out);

struct ConvertOptions {
    std::optional<MapFormat> to;
    DataEncoding encoding = DataEncoding::kZlib;
    std::optional<int32_t> level;
    bool strict = false;
};
int runConvert(const std::string& in, const std::string& out, const ConvertOptions& convert,
               const CommonOptions& options, std::ostream& err);

int runRender(const std::string& in, const std::string& out, const std::vector<uint32_t>& layers, bool subLayers,
              const CommonOptions& options, std::ostream& err);

// Recognises a map file by its content; throws ToolError for anything else.
MapFormat detectFormat(const std::string& file, const std::vector<uint8_t>& bytes);
// The format an output name asks for by its extension, if any.
std::optional<MapFormat> formatOfName(const std::string& file);

}  // namespace kesp::tool
