/*
 * Walks a layer list and describes the first broken rule, or returns an empty string when all
 * hold. Each array's pointers are checked before its elements are visited, and each layer before
 * its sub-layers, whose sizes are compared with it. Storage sizes can be verified only under the
 * address sanitizer.
 */
#include "tests/host/layer_invariants.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define KESP_CHECK_ADDRESSABLE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESP_CHECK_ADDRESSABLE 1
#endif
#endif

#if defined(KESP_CHECK_ADDRESSABLE)
extern "C" void* __asan_region_is_poisoned(void* begin, size_t size);
#endif

namespace kesp::test {

bool addressable(const void* data, uint64_t size) {
#if defined(KESP_CHECK_ADDRESSABLE)
    // The size is compared before the cast: in a 32-bit process, 4 GiB would otherwise shrink to 0
    // and pass.
    return size <= SIZE_MAX && __asan_region_is_poisoned(const_cast<void*>(data), static_cast<size_t>(size)) == nullptr;
#else
    (void)data;
    (void)size;
    // Without the sanitizer, only the pointer and size rules can fail.
    return true;
#endif
}

namespace {

template <class T>
std::string brokenArray(const RecordArray<T>& a) {
    if (a.first > a.last || a.last > a.endOfStorage) return "array pointers out of order";
    // Covers the full capacity, not just the elements in use.
    if (!addressable(a.first, static_cast<uint64_t>(a.endOfStorage - a.first) * sizeof(T)))
        return "array storage not allocated";
    return {};
}

std::string where(size_t layer) { return "layer " + std::to_string(layer) + ": "; }

}  // namespace

std::string brokenLayerInvariant(const LayerList& layers) {
    if (std::string broken = brokenArray(layers); !broken.empty()) return "layers: " + broken;
    for (const Layer* l = layers.first; l != layers.last; ++l) {
        const size_t i = static_cast<size_t>(l - layers.first);
        const bool cells = l->width != 0 && l->height != 0;
        if ((l->tiles != nullptr) != cells) return where(i) + "a grid exactly when both sizes are non-zero";
        // Refuses a half-empty layer such as 5 x 0.
        if (!cells && (l->width | l->height) != 0) return where(i) + "an empty layer is 0 x 0";
        if (cells && !addressable(l->tiles, uint64_t{l->width} * l->height * sizeof(Tile)))
            return where(i) + "the grid is smaller than its sizes";
        if (l->properties.root || l->properties.count) return where(i) + "its own property map is not empty";
        if (std::string broken = brokenArray(l->subLayers); !broken.empty()) return where(i) + "sub-layers: " + broken;
        for (const SubLayer* s = l->subLayers.first; s != l->subLayers.last; ++s) {
            const std::string at = where(i) + "sub-layer " + std::to_string(s - l->subLayers.first) + ": ";
            if (s->width != l->width || s->height != l->height) return at + "not its layer's size";
            if ((s->cells != nullptr) != cells) return at + "cells exactly when the layer has cells";
            if (s->slotShift > 3) return at + "slot wider than 8 bytes";
            // Slots are 1 << slotShift bytes: 10 x 5 cells with shift 2 need 50 << 2 = 200 bytes.
            // The check above keeps the shift small.
            if (cells && !addressable(s->cells, (uint64_t{s->width} * s->height) << s->slotShift))
                return at + "fewer cells than its sizes";
        }
    }
    return {};
}

}  // namespace kesp::test
