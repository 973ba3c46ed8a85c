#pragma once
// The stand-in for the host graphics library: in-memory surfaces behind the same functions
// the library imports. Tests steer it through the control functions below.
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
