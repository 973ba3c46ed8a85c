#pragma once
// Paths for a POSIX file system, which takes UTF-8: from the host's UTF-16 text, and from
// 8-bit text whose every byte is the character of the same value. The same rule turns any
// 8-bit text into UTF-8 (the tools' Tiled files).
#include <cstddef>
#include <cstdint>
#include <string>

namespace kesp::platform {

// Unpaired surrogates are dropped.
std::string utf8Path(const uint16_t* path);
std::string utf8Path(const char* path);
std::string utf8Text(const char* bytes, size_t length);

}  // namespace kesp::platform
