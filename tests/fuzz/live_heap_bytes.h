#pragma once
// The bytes a fuzz target's process holds on its heap right now, so that a target can check
// that an input gave back everything it took. Sanitizer builds ask the sanitizer's
// allocator; the faster builds of long campaigns count their own (campaign_heap.h).
#include <cstddef>

namespace kesp::test {

size_t liveHeapBytes();

}  // namespace kesp::test
