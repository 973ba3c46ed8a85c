#pragma once
// The host graphics library, as this system uses it. Every pixel and surface goes through
// these functions and nothing else. In the Windows library they are imported by ordinal
// from the host's graphics library (the import library is made from host_graphics.def);
// elsewhere a substitute library supplies the same functions.
//
// Member operations take the surface (or input file) as `this` (thiscall); free
// operations use the Windows API convention.
#include <cstdint>

#include "platform/calling_conventions.h"

namespace kesp {

// A surface lives in 16 bytes of caller storage: construct before use, destruct before
// the storage is freed.
struct Surface {
    uint8_t storage[16];
};
static_assert(sizeof(Surface) == 16);

struct InputFile;

}  // namespace kesp

#if defined(_WIN32) && !defined(KESP_GRAPHICS_SUBSTITUTE)
#define KESP_GRAPHICS_API extern "C" __declspec(dllimport)
#elif defined(_WIN32)
#define KESP_GRAPHICS_API extern "C" __declspec(dllexport)
#else
#define KESP_GRAPHICS_API extern "C"
#endif

// Ordinal in the comment of each declaration.
KESP_GRAPHICS_API kesp::Surface* KESP_THISCALL kespSurfaceConstruct(kesp::Surface* self);  // 264
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceDestruct(kesp::Surface* self);             // 286
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceDepth(kesp::Surface* self);              // 487
KESP_GRAPHICS_API uint32_t KESP_THISCALL kespWindowSurfaceValue(kesp::Surface* self);       // 493
KESP_GRAPHICS_API kesp::Surface* KESP_STDCALL kespWindowSurface(uint32_t runHeaderValue0,
                                                               int32_t zero);               // 34
KESP_GRAPHICS_API int32_t KESP_STDCALL kespSurfacePrototype(kesp::Surface** prototype,
                                                            int32_t depth, int32_t zero1,
                                                            int32_t zero2);                 // 172
