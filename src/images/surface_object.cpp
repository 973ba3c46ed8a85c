/*
 * Reads and writes another extension's record by byte position and calls functions through
 * pointers stored in it, so isSurfaceObject must accept a record before the other functions touch
 * it.
 */
#include "images/surface_object.h"

#include "platform/record_fields.h"

namespace kesp {

bool isSurfaceObject(const void* record) {
    return record && readField<uint32_t>(record, surface_object::kIdentifierAt) ==
                         surface_object::kIdentifier;
}

Surface* surfaceObjectValidImage(void* record, int32_t index) {
    auto imageOf = readField<SurfaceObjectImageFn>(record, surface_object::kImageFunctionAt);
    Surface* image = imageOf(record, index);
    // A null image and an invalid one both become null, so callers need a single test before using
    // the picture.
    return image && kespSurfaceIsValid(image) ? image : nullptr;
}

int32_t surfaceObjectImageCount(void* record) {
    auto countOf = readField<SurfaceObjectImageCountFn>(record, surface_object::kImageCountFunctionAt);
    return countOf(record);
}

int16_t surfaceObjectCurrentImage(const void* record) {
    return readField<int16_t>(record, surface_object::kCurrentImageAt);
}

void requestSurfaceObjectDisplayUpdate(void* record) {
    writeField(record, surface_object::kDisplayUpdateAt, uint32_t{1});
}

}  // namespace kesp
