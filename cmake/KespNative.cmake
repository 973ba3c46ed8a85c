# The native build: the map core (model, map files, and the path rules and file seam they
# use) as a static library for this machine's own word size, the kesp-map tool over it, and
# their tests and benchmarks. Nothing of the host boundary is built here.
find_package(ZLIB REQUIRED)
kesp_add_core_and_tool(${KESP_CORE_SOURCES})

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
