#pragma once
// The substitute's surface contents, kept behind the pointer that fills a surface's first
// bytes. Shared by the substitute's files only.
#include <cstdint>
#include <vector>

#include "images/host_graphics.h"

namespace kesp::test {

struct SurfaceData {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t transparent = 0;
    std::vector<uint32_t> pixels;  // row-major; empty while the surface holds no image

    bool holdsImage() const { return !pixels.empty(); }
    void assign(int32_t w, int32_t h, std::vector<uint32_t> p) {
        width = w;
        height = h;
        pixels = std::move(p);
    }
    void drop() { assign(0, 0, {}); }
};

inline SurfaceData*& dataOf(Surface* s) {
    static_assert(sizeof(SurfaceData*) <= sizeof(Surface));
    return *reinterpret_cast<SurfaceData**>(s->storage);
}

}  // namespace kesp::test
