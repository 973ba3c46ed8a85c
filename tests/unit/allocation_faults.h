#pragma once
// The product's own calls of malloc, calloc, realloc and operator new reach the test program
// through wrappers (the linker's --wrap, applied to the product's code and the zlib linked
// into it, see cmake/KespAllocationSeam.cmake), so that a test can make the Nth of them fail
// as an exhausted heap would: the C functions give null, operator new throws std::bad_alloc
// and its nothrow form gives null. The simulated host, the stand-in graphics library and the
// tests allocate as usual. Calls are counted, and one failed, only while an AllocationFaults
// is alive; otherwise they pass straight through.
namespace kesp::test {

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

}  // namespace kesp::test
