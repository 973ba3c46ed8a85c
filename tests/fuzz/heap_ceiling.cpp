// The campaign build's heap refuses blocks above 64 MiB, as a 32-bit process's fragmented
// heap would, and as the sanitizer build does with its allocation limit: the code meets
// that refusal, and an input that asks for gigabytes does not exhaust the machine.
// Linked with --wrap=malloc,--wrap=calloc,--wrap=realloc.
#include <cstddef>

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);

namespace {
constexpr size_t kLargestBlock = size_t{64} << 20;
}

void* __wrap_malloc(size_t size) { return size > kLargestBlock ? nullptr : __real_malloc(size); }

void* __wrap_calloc(size_t count, size_t size) {
    if (size != 0 && count > kLargestBlock / size) return nullptr;
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* block, size_t size) {
    return size > kLargestBlock ? nullptr : __real_realloc(block, size);
}
}
