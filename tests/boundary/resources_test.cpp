// Kesp.dll's resources read back as the host reads them. Only the Windows build has them;
// elsewhere the dll_resources check reads the same resources from the file.
#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/host/library_binding.h"

namespace kesp::test {
namespace {

// Reads the resources of the loaded library through the Win32 resource calls and compares them
// with fixed sizes, header fields, strings and version numbers. Both tests reach the module
// through one helper, which first has the library loaded, because GetModuleHandleA finds a module
// already in the process and does not load one.
HMODULE kespModule() {
    exportedFunction("GetInfos");  // loads the library
    return GetModuleHandleA("Kesp.dll");
}

// A missing resource comes back as an empty string, so the size checks in the tests report it. The
// length is passed explicitly because the data may contain zero bytes.
std::string resourceBytes(int id, LPCSTR type) {
    HMODULE module = kespModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

TEST(Resources, PicturesAreThirtyTwoPixelsSquareInTwentyFourBits) {
    for (int id : {400, 401}) {
        const std::string bytes = resourceBytes(id, MAKEINTRESOURCEA(2));
        // A bitmap resource has no file header: 40 bytes of info header, then 32 * 32 * 3 = 3072
        // bytes of pixels. A row is 96 bytes, already a multiple of four, so no padding is added.
        ASSERT_EQ(bytes.size(), 40u + 3072u) << id;
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data(), sizeof header);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 32);
        EXPECT_EQ(header.biHeight, 32) << "rows bottom-up";
        EXPECT_EQ(header.biBitCount, 24);
        EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    }
}

TEST(Resources, StringsDataAndVersion) {
    char text[32] = {};
    EXPECT_EQ(LoadStringA(kespModule(), 1, text, sizeof text), 3);
    EXPECT_EQ(LoadStringA(kespModule(), 2, text, sizeof text), 4);
    EXPECT_STREQ(text, "Kesp");
    EXPECT_EQ(resourceBytes(200, MAKEINTRESOURCEA(10)), std::string("\x16\x25\x08\x59", 4));

    const std::string version = resourceBytes(1, MAKEINTRESOURCEA(16));
    ASSERT_GE(version.size(), 40u + sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    // The fixed block starts at 40: three 16-bit words, then the 16 UTF-16 units of the key make
    // 38 bytes, padded to a multiple of four.
    std::memcpy(&fixed, version.data() + 40, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed.dwProductVersionLS, 0u);
    EXPECT_NE(resourceBytes(2, MAKEINTRESOURCEA(24)).find("asInvoker"), std::string::npos);
}

}  // namespace
}  // namespace kesp::test
#endif
