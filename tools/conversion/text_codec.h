#pragma once
// Kesp's texts are 8-bit, each byte the character of the same value (U+0000 to U+00FF);
// Tiled's are UTF-8.
#include <cstdint>
#include <string>

namespace kesp::tool {

std::string utf8FromBytes(const std::string& bytes);
// False when a character lies beyond U+00FF (it becomes '?') or the UTF-8 is malformed.
bool bytesFromUtf8(const std::string& utf8, std::string& bytes);

}  // namespace kesp::tool
