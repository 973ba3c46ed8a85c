// Defaults for AddressSanitizer in the test binary. Under 32-bit emulation the address
// space is small, and the hostile map file tests free many large grids: a smaller
// quarantine keeps freed memory from filling it. ASAN_OPTIONS still adds to these.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
