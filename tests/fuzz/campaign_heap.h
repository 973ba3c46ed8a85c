#pragma once
// The heap of the campaign builds (built without AddressSanitizer): every block that the
// product, the test program and the C++ library allocate is counted, and blocks above
// 64 MiB are refused, as a 32-bit process's fragmented heap would refuse them and as the
// sanitizer build does with its allocation limit. Blocks that the C library makes and
// keeps for itself are not the program's and are not counted. Linked with
// --wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free.
#include <cstddef>

namespace kesp::test {

// Bytes held in counted blocks right now.
size_t campaignHeapBytes();

}  // namespace kesp::test
