// The stand-in library's input files and image decoding (PNG, BMP and the other formats
// stb_image reads). An input file reads its whole file from the attached handle: a Windows
// file handle on Windows, a file descriptor elsewhere.
#include <string>

#include "tests/host/graphics_substitute.h"
#include "tests/host/substitute_surface.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

using kesp::InputFile;
using kesp::InputFileTable;
using kesp::Surface;
using kesp::test::dataOf;

namespace {

// base must stay the first member: callers hold a pointer to it, which is cast back to the whole
// struct. The handle starts with all bits set, which is -1 as a file descriptor, so reading before
// an attach fails.
struct SubstituteInputFile {
    InputFile base;
    uintptr_t handle = ~uintptr_t{0};
};

int32_t gLiveInputFiles = 0;

void KESP_THISCALL noOperation(InputFile*) {}
// Frees the object and lowers the live count, but does not close the attached handle, which stays
// the caller's to close.
void KESP_THISCALL releaseFile(InputFile* self) {
    delete reinterpret_cast<SubstituteInputFile*>(self);
    --gLiveInputFiles;
}
const InputFileTable kTable = {reinterpret_cast<void*>(&noOperation), &releaseFile};

// Reads from the handle's current position to the end without rewinding, so a second import
// through the same handle would find no bytes. On failure, out may hold part of the file.
bool readAll(uintptr_t handle, std::string& out) {
    char chunk[4096];
    for (;;) {
#if defined(_WIN32)
        DWORD got = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(handle), chunk, sizeof chunk, &got, nullptr))
            return false;
#else
        const ssize_t got = ::read(static_cast<int>(handle), chunk, sizeof chunk);
        if (got < 0) return false;
#endif
        if (got == 0) return true;
        out.append(chunk, static_cast<size_t>(got));
    }
}

// Red goes in the lowest byte and alpha is dropped: the bytes 0x10, 0x20, 0x30 become 0x00302010.
uint32_t colourOf(const unsigned char* rgba) {
    return rgba[0] | rgba[1] << 8 | static_cast<uint32_t>(rgba[2]) << 16;
}

}  // namespace

KESP_GRAPHICS_API InputFile* KESP_STDCALL kespNewInputFile() {
    auto* file = new SubstituteInputFile;
    file->base.table = &kTable;
    ++gLiveInputFiles;
    return &file->base;
}

KESP_GRAPHICS_API void KESP_THISCALL kespInputFileAttach(InputFile* self, uintptr_t handle) {
    reinterpret_cast<SubstituteInputFile*>(self)->handle = handle;
}

KESP_GRAPHICS_API int32_t KESP_STDCALL kespImportImageFile(uint32_t, InputFile* file,
                                                           Surface* surface, int32_t, int32_t) {
    std::string bytes;
    if (!readAll(reinterpret_cast<SubstituteInputFile*>(file)->handle, bytes)) return 0;
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb_image return four bytes per pixel whatever the file holds, which the 4
    // * i step below relies on; channels reports the file's own number and is not used.
    unsigned char* rgba =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!rgba) return 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = colourOf(rgba + 4 * i);
    stbi_image_free(rgba);
    // Reached after both reading and decoding succeeded, so a failed import leaves the surface as
    // it was. The transparent colour is not changed by assign().
    dataOf(surface)->assign(width, height, std::move(pixels));
    return 1;
}

KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteLiveInputFiles() {
    return gLiveInputFiles;
}
