// Inside Tiled the compiled conversions reach the disk only through Tiled's own file API,
// which the extension's script offers as `bringWithinReach(fileName)`: it copies the file
// (or makes the folder) into the in-memory file system under the same name.
#include <emscripten/emscripten.h>

#include "input_files.h"

namespace {

EM_JS(void, bring_within_reach, (const char* fileName), { Module["bringWithinReach"](UTF8ToString(fileName)); });

}  // namespace

namespace kesp::tool {

void bringWithinReach(const std::string& fileName) { bring_within_reach(fileName.c_str()); }

}  // namespace kesp::tool
