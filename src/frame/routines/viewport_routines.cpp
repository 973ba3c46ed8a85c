// Attaching and detaching viewport objects. Neither changes what the map holds, so neither
// marks a redraw. The host may give no object: then nothing is written or called.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "frame/viewport_list.h"
#include "frame/viewport_record.h"

namespace kesp::routines {

int32_t KESP_STDCALL actAttachViewport(MapObject* map, int32_t, int32_t) {
    void* viewport = nextPointerParam(map);
    if (!viewport) return 0;
    setViewportMapObject(viewport, map);
    setViewportDisplayChanged(viewport);
    appendViewport(*map->viewports, viewport);
    return 0;
}

int32_t KESP_STDCALL actDetachViewport(MapObject* map, int32_t, int32_t) {
    void* viewport = nextPointerParam(map);
    if (!viewport) return 0;
    setViewportMapObject(viewport, nullptr);
    redisplayObject(viewport);
    removeViewport(*map->viewports, viewport);
    return 0;
}

}  // namespace kesp::routines
