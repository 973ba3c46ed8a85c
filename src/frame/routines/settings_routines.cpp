// Settings that govern how map files are written and how tileset paths are stored.
#include <cstring>

#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "mapfile/kesp_ostream.h"

namespace kesp::routines {

int32_t KESP_STDCALL actSetCompressionLevel(MapObject* map, int32_t param1, int32_t) {
    // Clamping happens at 32 bits, before the narrowing to int8_t: -5 stores 0, and a large value
    // stores kMaxCompressionLevel instead of wrapping to its low byte.
    const int32_t level = param1 < 0 ? 0 : param1 > kMaxCompressionLevel ? kMaxCompressionLevel : param1;
    map->compressionLevel = static_cast<int8_t>(level);
    return 0;
}

int32_t KESP_STDCALL actSetBlockOptions(MapObject* map, int32_t param1, int32_t) {
    map->blockOptions = static_cast<uint32_t>(param1);
    return 0;
}

int32_t KESP_STDCALL actSetTilesetOrigin(MapObject* map, int32_t param1, int32_t) {
    map->tilesetOrigin = static_cast<uint32_t>(param1);
    return 0;
}

int32_t KESP_STDCALL actSetTilesetUserPath(MapObject* map, int32_t, int32_t) {
    HostText path;
    nextTextParam(map, path);
    // The copy moves the whole buffer, not just the text up to its terminator, so the build must
    // stop if only one of the two arrays changes size.
    static_assert(sizeof path.text == sizeof map->userPath);
    std::memcpy(map->userPath, path.text, sizeof map->userPath);
    return 0;
}

}  // namespace kesp::routines
