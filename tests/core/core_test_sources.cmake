# The map core's unit tests, named once for the builds that run them: those that run wherever
# the core builds (natively, and as JavaScript under node), and those that only the native
# build runs (system calls failed through the linker's wrappers, the sanitizer's options, and
# the property values' texts, which the JavaScript build leaves out).
set(unit ${PROJECT_SOURCE_DIR}/tests/unit)
set(KESP_CORE_TEST_SOURCES
  ${PROJECT_SOURCE_DIR}/tests/core/core_map_host.cpp
  ${PROJECT_SOURCE_DIR}/tests/host/layer_invariants.cpp
  ${unit}/grid_allocation_test.cpp
  ${unit}/kesp_stream_test.cpp
  ${unit}/map_file_bytes_test.cpp
  ${unit}/map_file_damage_test.cpp
  ${unit}/map_file_fixture.cpp
  ${unit}/map_file_fuzz_seeds_test.cpp
  ${unit}/map_file_samples.cpp
  ${unit}/map_file_versions_test.cpp
  ${unit}/map_read_listener_test.cpp
  ${unit}/property_map_test.cpp
  ${unit}/random_order_test.cpp
  ${unit}/tileset_paths_test.cpp)
set(KESP_NATIVE_CORE_TEST_SOURCES
  ${unit}/file_faults.cpp
  ${unit}/map_file_read_error_test.cpp
  ${unit}/map_file_safe_save_test.cpp
  ${unit}/number_text_test.cpp
  ${unit}/sanitizer_options.cpp)
unset(unit)
