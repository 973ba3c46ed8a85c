#include "images/surface_object.h"

#include <cstring>

namespace kesp {
namespace {

template <class T>
T readAt(const void* record, size_t position) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + position, sizeof value);
    return value;
}

}  // namespace

bool isSurfaceObject(const void* record) {
    return record && readAt<uint32_t>(record, surface_object::kIdentifierAt) ==
                         surface_object::kIdentifier;
}

Surface* surfaceObjectValidImage(void* record, int32_t index) {
    auto imageOf = readAt<SurfaceObjectImageFn>(record, surface_object::kImageFunctionAt);
    Surface* image = imageOf(record, index);
    return image && kespSurfaceIsValid(image) ? image : nullptr;
}

int32_t surfaceObjectImageCount(void* record) {
    auto countOf = readAt<SurfaceObjectImageCountFn>(record, surface_object::kImageCountFunctionAt);
    return countOf(record);
}

int16_t surfaceObjectCurrentImage(const void* record) {
    return readAt<int16_t>(record, surface_object::kCurrentImageAt);
}

void requestSurfaceObjectDisplayUpdate(void* record) {
    const uint32_t one = 1;
    std::memcpy(static_cast<uint8_t*>(record) + surface_object::kDisplayUpdateAt, &one, sizeof one);
}

}  // namespace kesp
