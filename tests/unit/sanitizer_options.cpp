// Defaults for AddressSanitizer in the test binary. Under 32-bit emulation the address
// space is small, and the hostile map file tests free many large grids: a smaller
// quarantine keeps freed memory from filling it. Tests also ask for allocations that
// cannot succeed, to see them refused cleanly: the allocator must then return null as the
// ordinary one does, not stop the run. Natively, allocations above 3 GiB are refused as a
// 32-bit address space refuses them, so those tests mean the same on both builds.
// ASAN_OPTIONS still adds to these.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:allocator_may_return_null=1:max_allocation_size_mb=3072";
}
