# The native build: the map core (model, map files, and the path rules and file seam they
# use) as a static library for this machine's own word size, the kesp-map tool over it, and
# their tests and benchmarks. Nothing of the host boundary is built here.
find_package(ZLIB REQUIRED)
add_library(kesp_core STATIC ${KESP_CORE_SOURCES} ${KESP_PORTABLE_CORE_SEAMS})
target_include_directories(kesp_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(kesp_core PUBLIC KESP_NATIVE_CORE)
target_link_libraries(kesp_core PUBLIC ZLIB::ZLIB)

add_subdirectory(tools/kesp-map)

if(KESP_TESTS)
  enable_testing()
  add_subdirectory(tests/core)
  add_subdirectory(tests/tools)
endif()
if(KESP_FUZZ)
  add_subdirectory(tests/fuzz)
endif()
if(KESP_BENCH)
  add_subdirectory(bench)
endif()
