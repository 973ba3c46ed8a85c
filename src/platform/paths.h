#pragma once
// The operating system's path rules: a relative path between two paths, joining a folder
// with a path, and whether something exists at a path. Results go to buffers of the
// platform's maximum path size; every input is a NUL-terminated text.
#include <cstddef>

namespace kesp::platform {

constexpr size_t kMaxPath = 260;

// The path from `from` (a folder, or a file whose folder is meant) to `to`; false when
// there is none (different roots, a relative input).
bool relativePath(char (&out)[kMaxPath], const char* from, bool fromIsFolder, const char* to);
// `tail` joined to `folder`; an absolute `tail` stays itself. False when it does not fit.
bool combinePaths(char (&out)[kMaxPath], const char* folder, const char* tail);
bool pathExists(const char* path);

}  // namespace kesp::platform
