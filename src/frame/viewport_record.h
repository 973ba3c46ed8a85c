#pragma once
// The two fields of a viewport object's record that the map object writes. The record
// belongs to the viewport and the host, so it is reached by byte position only.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/map_object.h"

namespace kesp {

constexpr size_t kViewportDisplayChangedPosition = 252;  // host header: redisplay me
constexpr size_t kViewportMapObjectPosition = 680;       // the map object it shows

inline void setViewportMapObject(void* viewport, MapObject* map) {
    std::memcpy(static_cast<uint8_t*>(viewport) + kViewportMapObjectPosition, &map, sizeof map);
}

inline void setViewportDisplayChanged(void* viewport) {
    const int32_t changed = 1;
    std::memcpy(static_cast<uint8_t*>(viewport) + kViewportDisplayChangedPosition, &changed,
                sizeof changed);
}

}  // namespace kesp
