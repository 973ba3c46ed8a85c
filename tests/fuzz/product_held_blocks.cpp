#include "tests/fuzz/product_held_blocks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

// LeakSanitizer's check, where the build has it (the campaign builds do not): it reports
// memory nothing points to, prints each leak's allocation stack, and lets the process go on.
extern "C" __attribute__((weak)) int __lsan_do_recoverable_leak_check();

namespace kesp::test {
namespace {

// The fuzz scripts turn leak detection off where LeakSanitizer cannot run (32-bit programs
// under an emulator); on everywhere else, its default.
bool leakDetectionOn() {
    if (__lsan_do_recoverable_leak_check == nullptr) return false;
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char* options = std::getenv(variable);
        if (options && std::strstr(options, "detect_leaks=0")) return false;
    }
    return true;
}

}  // namespace

void requireNothingHeldSince(const ProductBlocks& before, const char* since) {
    const ProductBlocks now = productHeldBlocks();
    if (now.blocks <= before.blocks && now.bytes <= before.bytes) return;
    const long long blocks = static_cast<long long>(now.blocks) - static_cast<long long>(before.blocks);
    const long long bytes = static_cast<long long>(now.bytes) - static_cast<long long>(before.bytes);
    if (!leakDetectionOn())
        std::fprintf(stderr,
                     "fuzz finding: memory held %s: the product holds %lld more blocks (%lld bytes); leak "
                     "detection is off here, so a leak and memory kept look alike\n",
                     since, blocks, bytes);
    else if (__lsan_do_recoverable_leak_check() != 0)
        std::fprintf(stderr,
                     "fuzz finding: memory leaked %s: the product holds %lld more blocks (%lld bytes), and "
                     "nothing points to some of them (LeakSanitizer's report above)\n",
                     since, blocks, bytes);
    else
        std::fprintf(stderr,
                     "fuzz finding: memory kept %s: the product still holds %lld more blocks (%lld bytes), all "
                     "of them still pointed to (a cache or list that grows with every input)\n",
                     since, blocks, bytes);
    std::abort();
}

}  // namespace kesp::test
