// Surfaces and the window surface of the stand-in graphics library.
#include "tests/host/graphics_substitute.h"

#include <algorithm>
#include <cstring>

#include "tests/host/substitute_surface.h"

using kesp::Surface;
using kesp::test::dataOf;
using kesp::test::SurfaceData;

namespace {

constexpr int32_t kDisplayDepth = 32;
constexpr uint32_t kWindowValue = 0x57494E44;

bool gWindowAvailable = true;
int32_t gLiveSurfaces = 0;

// Built on the first call and shared by every later one. Its pixel data is a static, not a heap
// block, so this surface must never go to kespSurfaceDestruct, and it is not in the live count.
Surface* windowSurfaceObject() {
    static SurfaceData data;
    static Surface window = [] {
        Surface s{};
        dataOf(&s) = &data;
        return s;
    }();
    return &window;
}

// The pixel functions index their row-major array only after this test; a surface with no image
// fails it at every position.
bool inside(const SurfaceData& d, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < d.width && y < d.height && d.holdsImage();
}

}  // namespace

// The surface owns a separate heap block of data from here on, so each construct needs exactly one
// destruct to free it and bring the live count back.
KESP_GRAPHICS_API Surface* KESP_THISCALL kespSurfaceConstruct(Surface* self) {
    std::memset(self->storage, 0, sizeof self->storage);
    dataOf(self) = new SurfaceData;
    ++gLiveSurfaces;
    return self;
}

KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceDestruct(Surface* self) {
    delete dataOf(self);
    dataOf(self) = nullptr;
    --gLiveSurfaces;
}

// The prototype is ignored. A zero or negative size leaves no image. Widening before the
// multiplication matters: 50000 x 50000 is 2,500,000,000 pixels, more than an int32_t holds.
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceCreate(Surface* self, int32_t width,
                                                       int32_t height, Surface*) {
    if (width <= 0 || height <= 0) return dataOf(self)->drop();
    dataOf(self)->assign(width, height,
                         std::vector<uint32_t>(static_cast<size_t>(width) * height, 0));
}

KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceClear(Surface* self) { dataOf(self)->drop(); }

// Copies the top-left area both images share, without regard to the transparent colour. From 4 x 2
// to 3 x 5, two rows of three pixels are copied; row 1 starts at index 4 in the source but 3 in
// the destination.
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceBlitTo(Surface* self, Surface* destination) {
    const SurfaceData& from = *dataOf(self);
    SurfaceData& to = *dataOf(destination);
    const int32_t w = std::min(from.width, to.width);
    const int32_t h = std::min(from.height, to.height);
    if (!from.holdsImage() || !to.holdsImage()) return;
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(&from.pixels[static_cast<size_t>(y) * from.width], w,
                    &to.pixels[static_cast<size_t>(y) * to.width]);
}

// The whole data record is assigned, so the transparent colour comes along with size and pixels.
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceCloneFrom(Surface* self, Surface* source,
                                                          int32_t, int32_t) {
    *dataOf(self) = *dataOf(source);
}

KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceWidth(Surface* self) {
    return dataOf(self)->width;
}
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceHeight(Surface* self) {
    return dataOf(self)->height;
}
KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceIsValid(Surface* self) {
    return dataOf(self)->holdsImage() ? 1 : 0;
}
KESP_GRAPHICS_API uint32_t KESP_THISCALL kespSurfaceTransparentColor(Surface* self) {
    return dataOf(self)->transparent;
}
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceSetTransparentColor(Surface* self,
                                                                    uint32_t colour) {
    dataOf(self)->transparent = colour;
}

// Outside the image the caller's variable keeps its old value, so callers set it beforehand, as
// pixelOf does.
KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceGetPixel(Surface* self, int32_t x, int32_t y,
                                                         uint32_t* colour) {
    const SurfaceData& d = *dataOf(self);
    if (inside(d, x, y)) *colour = d.pixels[static_cast<size_t>(y) * d.width + x];
}

KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceSetPixel(Surface* self, int32_t x, int32_t y,
                                                         uint32_t colour) {
    SurfaceData& d = *dataOf(self);
    if (inside(d, x, y)) d.pixels[static_cast<size_t>(y) * d.width + x] = colour;
}

KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceDepth(Surface*) { return kDisplayDepth; }

KESP_GRAPHICS_API uint32_t KESP_THISCALL kespWindowSurfaceValue(Surface*) {
    return kWindowValue;
}

KESP_GRAPHICS_API Surface* KESP_STDCALL kespWindowSurface(uint32_t, int32_t) {
    return gWindowAvailable ? windowSurfaceObject() : nullptr;
}

// Succeeds even while a test withholds the window surface, so images can still be created then.
KESP_GRAPHICS_API int32_t KESP_STDCALL kespSurfacePrototype(Surface** prototype, int32_t,
                                                            int32_t, int32_t) {
    *prototype = windowSurfaceObject();
    return 1;
}

// The setting lasts across tests until it is changed again.
KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteSetWindowSurface(int32_t available) {
    gWindowAvailable = available != 0;
}

KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteLiveSurfaces() { return gLiveSurfaces; }
