#include "tests/fuzz/campaign_heap.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
void __wrap_free(void* block);
}

namespace {

size_t heldBytes = 0;

// The sanitizer build's allocation limit.
constexpr size_t kLargestObject = size_t{64} << 20;

// KESP_FUZZ_LARGEST_BLOCK_MB, as the sanitizer's max_allocation_size_mb; 64 when unset.
size_t largestBlock() {
    static const size_t bytes = [] {
        const char* setting = std::getenv("KESP_FUZZ_LARGEST_BLOCK_MB");
        const unsigned long megabytes = setting ? std::strtoul(setting, nullptr, 10) : 0;
        return megabytes > 0 && megabytes < 4096 ? size_t{megabytes} << 20 : kLargestObject;
    }();
    return bytes;
}

void* counted(void* block) {
    if (block) heldBytes += malloc_usable_size(block);
    return block;
}

// Objects of the C++ library (the fuzzer's own among them, some of 20 MiB) keep the
// sanitizer build's limit; the setting bounds the C blocks, the product's grids among them.
void* objectBlock(size_t size) {
    return size > kLargestObject ? nullptr : counted(__real_malloc(size == 0 ? 1 : size));
}

void* newBlock(size_t size) {
    void* block = objectBlock(size);
    if (!block) throw std::bad_alloc();
    return block;
}

}  // namespace

extern "C" {

void* __wrap_malloc(size_t size) { return size > largestBlock() ? nullptr : counted(__real_malloc(size)); }

void* __wrap_calloc(size_t count, size_t size) {
    if (size != 0 && count > largestBlock() / size) return nullptr;
    return counted(__real_calloc(count, size));
}

void* __wrap_realloc(void* block, size_t size) {
    if (!block) return __wrap_malloc(size);
    if (size > largestBlock()) return nullptr;
    const size_t before = malloc_usable_size(block);
    void* moved = __real_realloc(block, size);
    // A null result keeps the block, except for size 0, which frees it.
    if (moved || size == 0) heldBytes -= before;
    return counted(moved);
}

void __wrap_free(void* block) {
    if (block) heldBytes -= malloc_usable_size(block);
    __real_free(block);
}

}  // extern "C"

// The C++ library's own allocations reach the counted heap through these replacements.
void* operator new(size_t size) { return newBlock(size); }
void* operator new[](size_t size) { return newBlock(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return objectBlock(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return objectBlock(size); }
void operator delete(void* block) noexcept { __wrap_free(block); }
void operator delete[](void* block) noexcept { __wrap_free(block); }
void operator delete(void* block, size_t) noexcept { __wrap_free(block); }
void operator delete[](void* block, size_t) noexcept { __wrap_free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { __wrap_free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { __wrap_free(block); }

namespace kesp::test {

size_t campaignHeapBytes() { return heldBytes; }

}  // namespace kesp::test
