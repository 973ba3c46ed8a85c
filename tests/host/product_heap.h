#pragma once
// The product's heap as a test program sees it. The product's own calls of malloc, calloc,
// realloc, free and operator new and delete (zlib's included) reach the program through
// wrappers (the linker's --wrap, applied to the product's code alone, see
// cmake/KespAllocationSeam.cmake). Through them a test makes the Nth allocation fail as an
// exhausted heap would, and a fuzz target counts the blocks the product holds. With
// KESP_LARGEST_PRODUCT_BLOCK_MB set, the product's blocks above that size are refused, as a
// smaller process's heap would refuse them: the long fuzz campaigns, built without the
// sanitizer's allocator and its limit, set it. The simulated host, the
// stand-in graphics library, the tests, the fuzzer and its threads allocate beside the
// product and are never counted, failed or refused.
#include <cstddef>

namespace kesp::test {

// Makes one of the product's allocations fail: the C functions give null, operator new
// throws std::bad_alloc and its nothrow form gives null. Calls are counted, and one failed,
// only while an AllocationFaults is alive.
class AllocationFaults {
public:
    // failAt: the 1-based allocation to fail, 0 to count without failing.
    explicit AllocationFaults(int failAt);
    ~AllocationFaults();
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;

    int calls() const;    // allocations the product asked for so far
    bool failed() const;  // whether the one to fail came
};

// The blocks the product has allocated and not freed, and the bytes it asked for them.
struct ProductBlocks {
    size_t blocks = 0;
    size_t bytes = 0;
    bool operator==(const ProductBlocks&) const = default;
};
ProductBlocks productHeldBlocks();

}  // namespace kesp::test
