#pragma once
// The stand-in for the host graphics library: in-memory surfaces behind the same functions
// the library imports. Pixels are 32-bit 0x00BBGGRR colours; reads and writes outside a
// surface touch nothing. Tests steer it through the control functions below.
#include <cstdint>

#include "images/host_graphics.h"

#if defined(_WIN32) && !defined(KESP_GRAPHICS_SUBSTITUTE)
#define KESP_SUBSTITUTE_CONTROL extern "C" __declspec(dllimport)
#elif defined(_WIN32)
#define KESP_SUBSTITUTE_CONTROL extern "C" __declspec(dllexport)
#else
#define KESP_SUBSTITUTE_CONTROL extern "C"
#endif

// Whether windowSurface gives a surface (it does unless a test withholds it).
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteSetWindowSurface(int32_t available);
// Surfaces constructed and not yet destructed: a leak check for tests.
KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteLiveSurfaces();
// Input files made and not yet released.
KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteLiveInputFiles();
// Image bank locks not yet unlocked.
KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteOpenLocks();

// Puts a width x height image (row-major pixels) with its transparent colour into the image
// bank under id, replacing any image there; it can be locked until a test says otherwise.
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteAddBankImage(uint32_t id, int32_t width,
                                                                      int32_t height,
                                                                      const uint32_t* pixels,
                                                                      uint32_t transparent);
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteSetBankImageLockable(uint32_t id,
                                                                             int32_t lockable);
// Empties the image bank and gives the window surface back.
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteReset();
