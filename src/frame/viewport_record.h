#pragma once
// The two fields of a viewport object's record that the map object writes. The record
// belongs to the viewport and the host, so it is reached by byte position only.
#include <cstddef>
#include <cstdint>
#include "frame/map_object.h"
#include "platform/record_fields.h"

namespace kesp {

constexpr size_t kViewportDisplayChangedPosition = 252;  // host header: redisplay me
constexpr size_t kViewportMapObjectPosition = 680;       // the map object it shows

inline void setViewportMapObject(void* viewport, MapObject* map) {
    writeField(viewport, kViewportMapObjectPosition, map);
}

inline void setViewportDisplayChanged(void* viewport) {
    writeField(viewport, kViewportDisplayChangedPosition, int32_t{1});
}

}  // namespace kesp
