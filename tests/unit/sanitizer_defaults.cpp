// Tests ask for allocations that cannot succeed, to see them refused cleanly: the
// sanitizer's allocator must then return null as the ordinary one does, not stop the run.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif
