#include "tests/fuzz/live_heap_bytes.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESP_FUZZ_SANITIZER_HEAP 1
#endif
#endif

#ifdef KESP_FUZZ_SANITIZER_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace kesp::test {

size_t liveHeapBytes() {
#ifdef KESP_FUZZ_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    // The C library counts blocks in its per-thread cache as held: the cache must be off.
    static const bool cacheOff = [] {
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        return tunables && std::strstr(tunables, "glibc.malloc.tcache_count=0");
    }();
    if (!cacheOff) {
        std::fprintf(stderr, "run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0\n");
        std::abort();
    }
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

}  // namespace kesp::test
