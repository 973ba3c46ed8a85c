#pragma once
// What the Windows tests share to name and read files: wide paths given to the host as
// UTF-16, a scratch folder of the test's own, a file's bytes, whether something exists at a
// path, and the name of the temporary file a save writes first.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mapfile/map_save.h"

namespace kesp::test {

inline std::u16string utf16(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }

inline std::string fileBytes(const std::wstring& name) {
    std::ifstream in(std::filesystem::path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool exists(const std::wstring& name) { return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES; }

// `leaf` plus the process id in the Windows temporary folder, ending in a backslash; the
// folder exists unless the name is empty.
inline std::wstring scratchFolder(const wchar_t* leaf) {
    wchar_t temp[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::wstring folder = std::wstring(temp) + leaf + std::to_wstring(GetCurrentProcessId()) + L"\\";
    return CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
}

// The file a save of `target` writes before it takes the target's place.
inline std::wstring savingName(const std::wstring& target) {
    std::wstring name = target;
    for (const char* c = kSavingSuffix; *c; ++c) name += static_cast<wchar_t>(*c);
    return name;
}

}  // namespace kesp::test
