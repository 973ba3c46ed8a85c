#include "platform/paths.h"

#include <windows.h>
#include <shlwapi.h>

namespace kesp::platform {

static_assert(kMaxPath == MAX_PATH);

bool relativePath(char (&out)[kMaxPath], const char* from, bool fromIsFolder, const char* to) {
    return PathRelativePathToA(out, from, fromIsFolder ? FILE_ATTRIBUTE_DIRECTORY : 0, to, 0) != FALSE;
}

bool combinePaths(char (&out)[kMaxPath], const char* folder, const char* tail) {
    return PathCombineA(out, folder, tail) != nullptr;
}

bool pathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kesp::platform
