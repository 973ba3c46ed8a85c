// The native map core has no host graphics library. Nothing in it constructs a surface, so
// its tilesets never hold one; the model still names the function that releases a surface.
// Reaching it would mean a surface this build cannot know about.
#include <cstdlib>

#include "images/host_graphics.h"

KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceDestruct(kesp::Surface*) { std::abort(); }
