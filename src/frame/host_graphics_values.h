#pragma once
// Values from the host's run header that the host graphics library is handed.
#include <cstdint>

#include "frame/map_object.h"
#include "images/host_graphics.h"

namespace kesp {

// The host's window surface, or null when the library gives none.
Surface* hostWindowSurface(const MapObject* map);
// The window surface's value for new tilesets, 0 without a window surface.
uint32_t hostWindowValue(const MapObject* map);
// The application value that image bank locks take.
uint32_t hostApplicationValue(const MapObject* map);
// The image-filter handle that image file decoding takes.
uint32_t hostImageFilter(const MapObject* map);

}  // namespace kesp
