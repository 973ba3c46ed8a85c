#pragma once
// Calling conventions at every boundary of the library. The host is a 32-bit Windows
// program; on 32-bit Linux GCC gives the same conventions through attributes.
//
//   KESP_STDCALL   exported functions, ACE routines, run-header services, host editor
//                  callbacks, free functions of the host graphics library
//   KESP_THISCALL  member functions called on host objects or on ours (surfaces, the input
//                  file, property value objects): `this` travels in ECX
//   KESP_CDECL     function pointers that other extensions keep in their records (viewport
//                  accessors, the Surface object's image functions)

#if defined(KESP_NATIVE_CORE) && !defined(__i386__)
// The native build of the map core (tools, native tests) meets no host: the platform's
// own convention serves everywhere.
#define KESP_STDCALL
#define KESP_THISCALL
#define KESP_CDECL
#else
#define KESP_STDCALL __attribute__((stdcall))
#define KESP_THISCALL __attribute__((thiscall))
#define KESP_CDECL __attribute__((cdecl))
#endif

#if defined(_WIN32)
#define KESP_EXPORT extern "C" __declspec(dllexport)
#else
#define KESP_EXPORT extern "C" __attribute__((visibility("default")))
#endif

#if !defined(__i386__) && !defined(KESP_NATIVE_CORE)
#error "Kesp is a 32-bit library: its records are fixed to the byte with 32-bit pointers"
#endif
