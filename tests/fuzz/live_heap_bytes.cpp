/*
 * The counter is picked at compile time through __has_feature, so a compiler lacking that macro
 * takes the campaign heap's count even in a sanitizer build.
 */
#include "tests/fuzz/live_heap_bytes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESP_FUZZ_SANITIZER_HEAP 1
#endif
#endif

#ifdef KESP_FUZZ_SANITIZER_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include "tests/fuzz/campaign_heap.h"
#endif

namespace kesp::test {

size_t liveHeapBytes() {
#ifdef KESP_FUZZ_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return campaignHeapBytes();
#endif
}

}  // namespace kesp::test
