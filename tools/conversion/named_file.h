#pragma once
// A file that a map or tileset file names (an external tileset, a tileset image), found from
// the folder of the file that names it. Tiled writes a file on another drive of a Windows
// machine by its absolute name ("D:/art/grass.png"), which the platform's path rules know for
// absolute where Tiled runs on Windows; elsewhere a name absolute only from the root is.
#include <string>

namespace kesp::tool {

// `folder` ends with a separator (or is empty); an absolute `name` stays itself, in the form
// the platform's rules give it.
std::string namedFile(const std::string& folder, const std::string& name);

}  // namespace kesp::tool
