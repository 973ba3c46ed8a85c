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

// The library's input-file object. It is released through the second entry of its virtual
// table, which takes nothing but the object.
struct InputFile;
struct InputFileTable {
    void* first;
    void(KESP_THISCALL* release)(InputFile* self);
};
struct InputFile {
    const InputFileTable* table;
};

inline void releaseInputFile(InputFile* file) { file->table->release(file); }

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
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceCreate(kesp::Surface* self, int32_t width,
                                                       int32_t height,
                                                       kesp::Surface* prototype);          // 372
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceClear(kesp::Surface* self);               // 401
// Copies the whole source onto the destination at (0, 0).
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceBlitTo(kesp::Surface* self,
                                                       kesp::Surface* destination);        // 342
// Makes self a copy of the source at the source's size; the system passes -1, -1.
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceCloneFrom(kesp::Surface* self,
                                                          kesp::Surface* source,
                                                          int32_t minusOne1,
                                                          int32_t minusOne2);              // 355
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceWidth(kesp::Surface* self);             // 585
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceHeight(kesp::Surface* self);            // 520
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceIsValid(kesp::Surface* self);           // 610
KESP_GRAPHICS_API uint32_t KESP_THISCALL kespSurfaceTransparentColor(kesp::Surface* self);  // 571
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceSetTransparentColor(kesp::Surface* self,
                                                                    uint32_t colour);      // 753
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceGetPixel(kesp::Surface* self, int32_t x,
                                                         int32_t y, uint32_t* colour);     // 554
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceSetPixel(kesp::Surface* self, int32_t x,
                                                         int32_t y, uint32_t colour);      // 745
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceDepth(kesp::Surface* self);              // 487
KESP_GRAPHICS_API uint32_t KESP_THISCALL kespWindowSurfaceValue(kesp::Surface* self);       // 493
KESP_GRAPHICS_API kesp::Surface* KESP_STDCALL kespWindowSurface(uint32_t runHeaderValue0,
                                                               int32_t zero);               // 34
KESP_GRAPHICS_API int32_t KESP_STDCALL kespSurfacePrototype(kesp::Surface** prototype,
                                                            int32_t depth, int32_t zero1,
                                                            int32_t zero2);                 // 172
// Non-zero on success; the surface then shows the bank's image until it is unlocked.
KESP_GRAPHICS_API int32_t KESP_STDCALL kespLockImageBankImage(uint32_t applicationValue,
                                                              uint32_t imageId,
                                                              kesp::Surface* surface,
                                                              int32_t zero);                // 169
KESP_GRAPHICS_API void KESP_STDCALL kespUnlockImageBankImage(kesp::Surface* surface);       // 170
KESP_GRAPHICS_API kesp::InputFile* KESP_STDCALL kespNewInputFile();                         // 637
// The input file reads from an open file handle (see platform/file_handle.h).
KESP_GRAPHICS_API void KESP_THISCALL kespInputFileAttach(kesp::InputFile* self,
                                                         uintptr_t fileHandle);            // 362
// Non-zero on success; the surface then holds the decoded image.
KESP_GRAPHICS_API int32_t KESP_STDCALL kespImportImageFile(uint32_t imageFilter,
                                                           kesp::InputFile* file,
                                                           kesp::Surface* surface,
                                                           int32_t zero1, int32_t zero2);   // 137
