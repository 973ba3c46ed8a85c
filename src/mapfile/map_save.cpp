#include "mapfile/map_save.h"

#include <cstdlib>
#include <cstring>

#include "mapfile/kesp_ostream.h"
#include "mapfile/map_writer.h"
#include "platform/file.h"

namespace kesp {
namespace {

// The target's name with kSavingSuffix, in memory of its own; null without memory.
char* temporaryName(const char* fileName) {
    const size_t length = std::strlen(fileName);
    char* name = static_cast<char*>(std::malloc(length + sizeof kSavingSuffix));
    if (!name) return nullptr;
    std::memcpy(name, fileName, length + 1);
    std::memcpy(name + length, kSavingSuffix, sizeof kSavingSuffix);
    return name;
}

bool writeFile(const char* name, int32_t level, const MapContent& map, uint32_t blockOptions,
               const PathRules& paths) {
    KespOStream out(name, level);
    if (!out.good()) return false;
    writeMap(out, map, blockOptions, paths);
    return out.finish();
}

}  // namespace

bool saveMapFile(const char* fileName, int32_t level, const MapContent& map, uint32_t blockOptions,
                 const PathRules& paths) {
    char* temporary = temporaryName(fileName);
    if (!temporary) return false;
    const bool saved = writeFile(temporary, level, map, blockOptions, paths) &&
                       platform::replaceFile(temporary, fileName);
    if (!saved) platform::removeFile(temporary);
    std::free(temporary);
    return saved;
}

}  // namespace kesp
