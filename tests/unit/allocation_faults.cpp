#include "tests/unit/allocation_faults.h"

#include <cstdlib>
#include <new>

namespace kesp::test {
namespace {

struct Armed {
    bool active = false;
    int failAt = 0;
    int calls = 0;
};

Armed armed;

// Counts one allocation; true when this one is to fail.
bool failsNow() {
    if (!armed.active) return false;
    return ++armed.calls == armed.failAt;
}

}  // namespace

AllocationFaults::AllocationFaults(int failAt) { armed = Armed{true, failAt, 0}; }
AllocationFaults::~AllocationFaults() { armed.active = false; }
int AllocationFaults::calls() const { return armed.calls; }
bool AllocationFaults::failed() const { return armed.failAt > 0 && armed.calls >= armed.failAt; }

}  // namespace kesp::test

// What the product's calls are renamed to. This file is not part of the wrapped code, so the
// names below reach the ordinary allocator (AddressSanitizer's, in the test build).
extern "C" void* __wrap_malloc(size_t size) {
    return kesp::test::failsNow() ? nullptr : std::malloc(size);
}

extern "C" void* __wrap_calloc(size_t count, size_t size) {
    return kesp::test::failsNow() ? nullptr : std::calloc(count, size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
    return kesp::test::failsNow() ? nullptr : std::realloc(block, size);
}

// operator new(size_t) and operator new[](size_t), as the 32-bit ABI names them.
extern "C" void* __wrap__Znwj(size_t size) {
    if (kesp::test::failsNow()) throw std::bad_alloc();
    return ::operator new(size);
}

extern "C" void* __wrap__Znaj(size_t size) {
    if (kesp::test::failsNow()) throw std::bad_alloc();
    return ::operator new[](size);
}

// Their nothrow forms.
extern "C" void* __wrap__ZnwjRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept {
    return kesp::test::failsNow() ? nullptr : ::operator new(size, std::nothrow);
}

extern "C" void* __wrap__ZnajRKSt9nothrow_t(size_t size, const std::nothrow_t&) noexcept {
    return kesp::test::failsNow() ? nullptr : ::operator new[](size, std::nothrow);
}
