#pragma once
// What the Windows boundary tests share to name and read files: wide paths given to the
// host as UTF-16, a file's bytes, and whether something exists at a path.
#if defined(_WIN32)
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kesp::test {

inline std::u16string utf16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

inline std::string fileBytes(const std::wstring& name) {
    std::ifstream in(std::filesystem::path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kesp::test
#endif
