#include "tests/host/product_heap.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_map>

namespace kesp::test {
namespace {

struct Armed {
    bool active = false;
    int failAt = 0;
    int calls = 0;
};

Armed armed;

// The product's live blocks, with the size each was asked for. Made on first use and never
// destroyed: the product may free blocks while statics are torn down. A block is kept by its
// address inverted, so that this table is no pointer to it: LeakSanitizer still finds a
// block the product leaks.
std::unordered_map<uintptr_t, size_t>& liveBlocks() {
    static auto* blocks = new std::unordered_map<uintptr_t, size_t>;
    return *blocks;
}

uintptr_t hidden(const void* block) { return ~reinterpret_cast<uintptr_t>(block); }

size_t liveBytes = 0;

// KESP_LARGEST_PRODUCT_BLOCK_MB in bytes; 0 (no limit) when unset.
size_t largestBlock() {
    static const size_t bytes = [] {
        const char* setting = std::getenv("KESP_LARGEST_PRODUCT_BLOCK_MB");
        const unsigned long megabytes = setting ? std::strtoul(setting, nullptr, 10) : 0;
        return megabytes < 4096 ? size_t{megabytes} << 20 : 0;
    }();
    return bytes;
}

// Counts one allocation of `bytes`; true when it is to fail.
bool failsNow(size_t bytes) {
    if (largestBlock() != 0 && bytes > largestBlock()) return true;
    if (!armed.active) return false;
    return ++armed.calls == armed.failAt;
}

void* held(void* block, size_t bytes) {
    if (block) {
        liveBlocks()[hidden(block)] = bytes;
        liveBytes += bytes;
    }
    return block;
}

// Blocks the product did not allocate (a host's, or one from before the count began) are
// not counted, so freeing them changes nothing.
void released(void* block) {
    const auto found = liveBlocks().find(hidden(block));
    if (found == liveBlocks().end()) return;
    liveBytes -= found->second;
    liveBlocks().erase(found);
}

// Scalar and array forms stay apart, so that the sanitizer still finds a product that
// frees with the wrong one.
void* object(size_t bytes, bool array) {
    if (failsNow(bytes)) throw std::bad_alloc();
    return held(array ? ::operator new[](bytes) : ::operator new(bytes), bytes);
}

void* objectOrNull(size_t bytes, bool array) noexcept {
    if (failsNow(bytes)) return nullptr;
    return held(array ? ::operator new[](bytes, std::nothrow) : ::operator new(bytes, std::nothrow), bytes);
}

void objectFreed(void* block, bool array) noexcept {
    released(block);
    if (array)
        ::operator delete[](block);
    else
        ::operator delete(block);
}

}  // namespace

AllocationFaults::AllocationFaults(int failAt) { armed = Armed{true, failAt, 0}; }
AllocationFaults::~AllocationFaults() { armed.active = false; }
int AllocationFaults::calls() const { return armed.calls; }
bool AllocationFaults::failed() const { return armed.failAt > 0 && armed.calls >= armed.failAt; }

ProductBlocks productHeldBlocks() { return ProductBlocks{liveBlocks().size(), liveBytes}; }

}  // namespace kesp::test

using kesp::test::failsNow;
using kesp::test::held;
using kesp::test::object;
using kesp::test::objectFreed;
using kesp::test::objectOrNull;
using kesp::test::released;

// What the product's calls are renamed to. This file is not part of the wrapped code, so the
// names below reach the ordinary allocator (AddressSanitizer's, in the sanitizer builds).
extern "C" {

void* __wrap_malloc(size_t size) { return failsNow(size) ? nullptr : held(std::malloc(size), size); }

void* __wrap_calloc(size_t count, size_t size) {
    // An overflowing product fails in calloc itself, as it would without the seam.
    const size_t bytes = size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
    return failsNow(bytes) ? nullptr : held(std::calloc(count, size), bytes);
}

void* __wrap_realloc(void* block, size_t size) {
    if (failsNow(size)) return nullptr;
    void* moved = std::realloc(block, size);
    // A null result keeps the block, but for size 0, where it may free it.
    if (moved || size == 0) released(block);
    return held(moved, size);
}

void __wrap_free(void* block) {
    released(block);
    std::free(block);
}

// operator new and delete by their mangled names, in which size_t is `j` on 32-bit targets
// and `m` on 64-bit ones.
void __wrap__ZdlPv(void* block) noexcept { objectFreed(block, false); }
void __wrap__ZdaPv(void* block) noexcept { objectFreed(block, true); }
void __wrap__ZdlPvRKSt9nothrow_t(void* block, const std::nothrow_t&) noexcept { objectFreed(block, false); }
void __wrap__ZdaPvRKSt9nothrow_t(void* block, const std::nothrow_t&) noexcept { objectFreed(block, true); }
#if UINTPTR_MAX == UINT32_MAX
void* __wrap__Znwj(size_t size) { return object(size, false); }
void* __wrap__Znaj(size_t size) { return object(size, true); }
void* __wrap__ZnwjRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept { return objectOrNull(size, false); }
void* __wrap__ZnajRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept { return objectOrNull(size, true); }
void __wrap__ZdlPvj(void* block, size_t) noexcept { objectFreed(block, false); }
void __wrap__ZdaPvj(void* block, size_t) noexcept { objectFreed(block, true); }
#else
void* __wrap__Znwm(size_t size) { return object(size, false); }
void* __wrap__Znam(size_t size) { return object(size, true); }
void* __wrap__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept { return objectOrNull(size, false); }
void* __wrap__ZnamRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept { return objectOrNull(size, true); }
void __wrap__ZdlPvm(void* block, size_t) noexcept { objectFreed(block, false); }
void __wrap__ZdaPvm(void* block, size_t) noexcept { objectFreed(block, true); }
#endif

}  // extern "C"
