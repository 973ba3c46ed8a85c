#pragma once
// What the library does when the operating system's loader attaches it to a process, before
// any export is called. The platform's entry point (DllMain on Windows, a load-time
// constructor elsewhere) calls it with the library's module handle (null where there is
// none); the frame defines it, so that the platform code needs nothing of the frame.
namespace kesp {

void attachLibrary(void* module);

}  // namespace kesp
