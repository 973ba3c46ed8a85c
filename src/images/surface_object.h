#pragma once
// The runtime record of a Surface object (another extension), read and written at the
// positions that extension fixes. Only records whose identifier matches are read further.
#include <cstddef>
#include <cstdint>

#include "images/host_graphics.h"

namespace kesp {

namespace surface_object {
constexpr uint32_t kIdentifier = 0x53555246;
constexpr size_t kIdentifierAt = 180;
constexpr size_t kDisplayUpdateAt = 252;
constexpr size_t kCurrentImageAt = 684;
constexpr size_t kImageFunctionAt = 696;
constexpr size_t kImageCountFunctionAt = 700;
}  // namespace surface_object

using SurfaceObjectImageFn = Surface*(KESP_CDECL*)(void* record, int32_t index);
using SurfaceObjectImageCountFn = int32_t(KESP_CDECL*)(void* record);

bool isSurfaceObject(const void* record);
// The image at index when it exists and holds a picture, else null.
Surface* surfaceObjectValidImage(void* record, int32_t index);
int32_t surfaceObjectImageCount(void* record);
int16_t surfaceObjectCurrentImage(const void* record);
void requestSurfaceObjectDisplayUpdate(void* record);

}  // namespace kesp
