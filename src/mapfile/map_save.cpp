/*
 * Writes a file under a temporary name and then moves it over the target. saveSafely does this for
 * any callback, and saveMapFile supplies writeMapFile with its arguments bundled behind the
 * context pointer.
 */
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
    // The suffix size includes its terminator: a name of 8 characters needs 8 + 5 = 13 bytes.
    char* name = static_cast<char*>(std::malloc(length + sizeof kSavingSuffix));
    if (!name) return nullptr;
    std::memcpy(name, fileName, length + 1);
    std::memcpy(name + length, kSavingSuffix, sizeof kSavingSuffix);
    return name;
}

struct MapToSave {
    int32_t level;
    const MapContent& map;
    uint32_t blockOptions;
    const PathRules& paths;
};

bool writeMapFile(const char* name, void* context) {
    const MapToSave& save = *static_cast<const MapToSave*>(context);
    KespOStream out(name, save.level);
    if (!out.good()) return false;
    writeMap(out, save.map, save.blockOptions, save.paths);
    // writeMap returns nothing, so this result alone tells whether the map was stored.
    return out.finish();
}

}  // namespace

bool saveSafely(const char* fileName, bool (*write)(const char* temporary, void* context), void* context) {
    char* temporary = temporaryName(fileName);
    if (!temporary) return false;
    // The target is replaced only after a complete write. A failed replacement also leads to the
    // removal below.
    const bool saved = write(temporary, context) && platform::replaceFile(temporary, fileName);
    if (!saved) platform::removeFile(temporary);
    std::free(temporary);
    return saved;
}

bool saveMapFile(const char* fileName, int32_t level, const MapContent& map, uint32_t blockOptions,
                 const PathRules& paths) {
    MapToSave save{level, map, blockOptions, paths};
    return saveSafely(fileName, writeMapFile, &save);
}

}  // namespace kesp
