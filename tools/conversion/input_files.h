#pragma once
// Where the conversions find the files they read: Kesp and Tiled maps, external tilesets and
// tileset images. kesp-map reads each where it lies. The Tiled extension runs the same code
// compiled to JavaScript inside Tiled's script engine, whose only way to the disk is Tiled's
// own file API: there each file is first copied into the compiled code's in-memory file
// system, under the same name, so that the C and C++ libraries' file functions reach it.
#include <string>

namespace kesp::tool {

// Puts `fileName` within reach of the libraries' file functions, when it exists; a file that
// does not exist stays missing, and reading it fails as it would anywhere.
void bringWithinReach(const std::string& fileName);

}  // namespace kesp::tool
