#pragma once
// The one way an 8-bit path reaches Windows: widened to UTF-16 byte for byte (each byte is
// the character of the same value), so that checking a path and opening it name the same
// file. The ANSI functions would read the bytes in the process code page instead.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kesp::platform {

// The widened path in memory of its own; null text when there is no memory for it, which
// every caller takes as a failure.
class WidePath {
public:
    explicit WidePath(const char* path) {
        const size_t length = std::strlen(path);
        text_ = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
        if (!text_) return;
        for (size_t i = 0; i < length; ++i) text_[i] = static_cast<uint8_t>(path[i]);
        text_[length] = 0;
    }
    ~WidePath() { std::free(text_); }
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;
    const wchar_t* text() const { return text_; }

private:
    wchar_t* text_;
};

}  // namespace kesp::platform
