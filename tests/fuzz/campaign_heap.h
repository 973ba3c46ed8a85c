#pragma once
// The heap of the campaign builds (built without AddressSanitizer): every block that the
// product, the test program, the C++ library and zlib allocate is counted, and blocks above
// 64 MiB are refused, as a 32-bit process's fragmented heap would refuse them and as the
// sanitizer build does with its allocation limit; KESP_FUZZ_LARGEST_BLOCK_MB sets another
// limit for the C blocks (malloc, calloc, realloc), the product's grids among them. Blocks
// that the C library makes and keeps for itself are not the program's and are not counted.
// Linked with --wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free.
#include <cstddef>

namespace kesp::test {

// Bytes held in counted blocks right now.
size_t campaignHeapBytes();

}  // namespace kesp::test
