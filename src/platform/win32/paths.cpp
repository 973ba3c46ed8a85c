#include "platform/paths.h"

#include <windows.h>
#include <shlwapi.h>

#include "platform/win32/wide_path.h"

namespace kesp::platform {

static_assert(kMaxPath == MAX_PATH);

bool relativePath(char (&out)[kMaxPath], const char* from, bool fromIsFolder, const char* to) {
    // Folders often end in a separator (the application folder does). Some implementations
    // of the shell's function then lose the leading "." and give a root-relative path, so
    // the separator is dropped first; a drive's root keeps its own.
    char folder[kMaxPath];
    if (fromIsFolder && lstrlenA(from) < static_cast<int>(kMaxPath)) {
        lstrcpyA(folder, from);
        const int length = lstrlenA(folder);
        if (length > 3 && (folder[length - 1] == '\\' || folder[length - 1] == '/')) folder[length - 1] = '\0';
        from = folder;
    }
    return PathRelativePathToA(out, from, fromIsFolder ? FILE_ATTRIBUTE_DIRECTORY : 0, to, 0) != FALSE;
}

bool combinePaths(char (&out)[kMaxPath], const char* folder, const char* tail) {
    return PathCombineA(out, folder, tail) != nullptr;
}

bool pathExists(const char* path) {
    const WidePath wide(path);
    return wide.text() && GetFileAttributesW(wide.text()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace kesp::platform
