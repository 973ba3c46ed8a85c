// The stand-in library's image bank: numbered images that a surface shows while locked.
#include <cstddef>
#include <map>

#include "tests/host/graphics_substitute.h"
#include "tests/host/substitute_surface.h"

using kesp::Surface;
using kesp::test::dataOf;
using kesp::test::SurfaceData;

namespace {

struct BankImage {
    SurfaceData image;
    bool lockable = true;
};

// A function-local static is built at first use, so the bank does not depend on the order in which
// globals are initialised.
std::map<uint32_t, BankImage>& bank() {
    static std::map<uint32_t, BankImage> images;
    return images;
}

int32_t gOpenLocks = 0;

}  // namespace

KESP_GRAPHICS_API int32_t KESP_STDCALL kespLockImageBankImage(uint32_t, uint32_t imageId,
                                                              Surface* surface, int32_t) {
    const auto found = bank().find(imageId);
    // An unknown or unlockable image returns 0 with the surface and the lock count unchanged. On
    // success the surface gets a copy, so unlocking can empty it without touching the bank.
    if (found == bank().end() || !found->second.lockable) return 0;
    *dataOf(surface) = found->second.image;
    ++gOpenLocks;
    return 1;
}

KESP_GRAPHICS_API void KESP_STDCALL kespUnlockImageBankImage(Surface* surface) {
    dataOf(surface)->drop();
    --gOpenLocks;
}

KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteOpenLocks() { return gOpenLocks; }

// pixels must hold width times height values, row by row. Adding an id again replaces its image
// and makes it lockable once more.
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteAddBankImage(uint32_t id, int32_t width,
                                                                      int32_t height,
                                                                      const uint32_t* pixels,
                                                                      uint32_t transparent) {
    BankImage entry;
    entry.image.assign(width, height,
                       std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height));
    entry.image.transparent = transparent;
    bank()[id] = std::move(entry);
}

KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteSetBankImageLockable(uint32_t id,
                                                                             int32_t lockable) {
    // An unknown id gets an empty entry here, which can then be locked as a surface without an
    // image.
    bank()[id].lockable = lockable != 0;
}

// Clears the images but leaves the count of open locks as it stands.
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteReset() {
    bank().clear();
    kespSubstituteSetWindowSurface(1);
}
