#pragma once
// The path rules of the system Tiled runs on, for the compiled conversions: POSIX's, or
// Windows' (host_paths.cpp says how file names look under each).
namespace kesp::tool {

void useWindowsPaths(bool windows);

}  // namespace kesp::tool
