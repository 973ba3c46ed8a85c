#include "tests/host/graphics_substitute.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDisplayDepth = 32;
constexpr uint32_t kWindowValue = 0x57494E44;

struct SurfaceData {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t transparent = 0;
    std::vector<uint32_t> pixels;
};

SurfaceData*& dataOf(kesp::Surface* s) {
    static_assert(sizeof(SurfaceData*) <= sizeof(kesp::Surface));
    return *reinterpret_cast<SurfaceData**>(s->storage);
}

bool gWindowAvailable = true;
int32_t gLiveSurfaces = 0;

kesp::Surface* windowSurfaceObject() {
    static kesp::Surface window = [] {
        kesp::Surface s{};
        dataOf(&s) = new SurfaceData;
        return s;
    }();
    return &window;
}

}  // namespace

KESP_GRAPHICS_API kesp::Surface* KESP_THISCALL kespSurfaceConstruct(kesp::Surface* self) {
    std::memset(self->storage, 0, sizeof self->storage);
    dataOf(self) = new SurfaceData;
    ++gLiveSurfaces;
    return self;
}

KESP_GRAPHICS_API void KESP_THISCALL kespSurfaceDestruct(kesp::Surface* self) {
    delete dataOf(self);
    dataOf(self) = nullptr;
    --gLiveSurfaces;
}

KESP_GRAPHICS_API int32_t KESP_THISCALL kespSurfaceDepth(kesp::Surface*) { return kDisplayDepth; }

KESP_GRAPHICS_API uint32_t KESP_THISCALL kespWindowSurfaceValue(kesp::Surface*) {
    return kWindowValue;
}

KESP_GRAPHICS_API kesp::Surface* KESP_STDCALL kespWindowSurface(uint32_t, int32_t) {
    return gWindowAvailable ? windowSurfaceObject() : nullptr;
}

KESP_GRAPHICS_API int32_t KESP_STDCALL kespSurfacePrototype(kesp::Surface** prototype, int32_t,
                                                            int32_t, int32_t) {
    *prototype = windowSurfaceObject();
    return 1;
}

KESP_SUBSTITUTE_CONTROL void KESP_STDCALL kespSubstituteSetWindowSurface(int32_t available) {
    gWindowAvailable = available != 0;
}

KESP_SUBSTITUTE_CONTROL int32_t KESP_STDCALL kespSubstituteLiveSurfaces() { return gLiveSurfaces; }
