// libFuzzer target: kesp-map's TMX and Tiled JSON readers and the conversion to a Kesp map
// and back over any bytes. Bad input must end in a ToolError, never in a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "conversion.h"
#include "tiled_files.h"
#include "tool_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kesp::tool;
    const std::string content(reinterpret_cast<const char*>(data), size);
    // External tilesets and images are looked for in a folder that does not exist.
    const std::string name = content.find('<') < content.find('{') ? "/nonexistent/map.tmx" : "/nonexistent/map.tmj";
    try {
        const TiledMap tiled = name.back() == 'x' ? readTmx(name, content) : readTiledJson(name, content);
        KespMap map;
        const FromTiled result = tiledToKesp(tiled, map, PathSettings{}, "/nonexistent/map.kmap");
        const TiledMap again = kespToTiled(map, ToTiledOptions{PathSettings{}, "/nonexistent/out.tmx", result.level, {}, {}}).map;
        writeTmx(again, encodeLayerData(again, DataEncoding::kZlib));
        writeTiledJson(again, encodeLayerData(again, DataEncoding::kCsv));
    } catch (const ToolError&) {
    }
    return 0;
}
