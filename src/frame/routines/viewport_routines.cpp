// Attaching and detaching viewport objects. Neither changes what the map holds, so neither
// marks a redraw. The host may give no object: then nothing is written or called.
#include "frame/host_services.h"
#include "frame/routines/routines.h"
#include "frame/viewport_list.h"
#include "frame/viewport_record.h"

namespace kesp::routines {

KESP_ACTION(actAttachViewport) {
    (void)param1;
    (void)param2;
    void* viewport = nextPointerParam(map);
    if (!viewport) return 0;
    setViewportMapObject(viewport, map);
    setViewportDisplayChanged(viewport);
    appendViewport(*map->viewports, viewport);
    return 0;
}

KESP_ACTION(actDetachViewport) {
    (void)param1;
    (void)param2;
    void* viewport = nextPointerParam(map);
    if (!viewport) return 0;
    setViewportMapObject(viewport, nullptr);
    redisplayObject(viewport);
    removeViewport(*map->viewports, viewport);
    return 0;
}

}  // namespace kesp::routines
