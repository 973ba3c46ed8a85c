/*
 * Puts the folder before a name, unless the name starts with a slash or combinePaths gives it one.
 */
#include "named_file.h"

#include "platform/paths.h"

namespace kesp::tool {

std::string namedFile(const std::string& folder, const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    char alone[platform::kMaxPath];
    if (!name.empty() && platform::combinePaths(alone, "", name.c_str()) && alone[0] == '/') return alone;
    return folder + name;
}

}  // namespace kesp::tool
