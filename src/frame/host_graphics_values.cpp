/*
 * Reads values at fixed byte positions of the host's run header and passes two of them on to the
 * graphics library.
 */
#include "frame/host_graphics_values.h"

#include "platform/record_fields.h"

namespace kesp {
namespace {

constexpr size_t kWindowKeyAt = 0;
constexpr size_t kApplicationValueAt = 8;
constexpr size_t kApplicationRecordAt = 1268;
constexpr size_t kImageFilterAt = 40;

}  // namespace

Surface* hostWindowSurface(const MapObject* map) {
    return kespWindowSurface(readField<uint32_t>(map->runHeader, kWindowKeyAt), 0);
}

uint32_t hostWindowValue(const MapObject* map) {
    Surface* window = hostWindowSurface(map);
    return window ? kespWindowSurfaceValue(window) : 0;
}

uint32_t hostApplicationValue(const MapObject* map) {
    return readField<uint32_t>(map->runHeader, kApplicationValueAt);
}

// Takes two reads: the run header holds a pointer to the application record, and the filter lies
// 40 bytes into that record.
uint32_t hostImageFilter(const MapObject* map) {
    const void* application = readField<const void*>(map->runHeader, kApplicationRecordAt);
    return readField<uint32_t>(application, kImageFilterAt);
}

}  // namespace kesp
