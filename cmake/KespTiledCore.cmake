# The map core compiled to JavaScript by emscripten, for the Tiled extension (whose engine has
# no WebAssembly): zlib from Debian's sources (scripts/fetch-zlib-source.sh), so that its
# streams are the native build's byte for byte, and the map core over it. Its unit tests run
# under node, on the real file system.
set(KESP_ZLIB_SOURCE_DIR "" CACHE PATH "zlib's sources, as scripts/fetch-zlib-source.sh unpacks them")
if(NOT EXISTS ${KESP_ZLIB_SOURCE_DIR}/deflate.c)
  message(FATAL_ERROR "zlib's sources are not in KESP_ZLIB_SOURCE_DIR: run scripts/fetch-zlib-source.sh")
endif()
# Plain JavaScript: Tiled's engine runs no WebAssembly, and the tests run what it runs.
add_link_options(-sWASM=0)
set(zlib_sources adler32 compress crc32 deflate inflate inffast inftrees trees uncompr zutil)
list(TRANSFORM zlib_sources PREPEND ${KESP_ZLIB_SOURCE_DIR}/)
list(TRANSFORM zlib_sources APPEND .c)
add_library(kesp_zlib STATIC ${zlib_sources})
target_include_directories(kesp_zlib SYSTEM PUBLIC ${KESP_ZLIB_SOURCE_DIR})
target_compile_options(kesp_zlib PRIVATE -w)

add_library(kesp_core STATIC ${KESP_MAP_CORE_SOURCES} ${KESP_PORTABLE_CORE_SEAMS})
target_include_directories(kesp_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(kesp_core PUBLIC KESP_NATIVE_CORE)
target_link_libraries(kesp_core PUBLIC kesp_zlib)

if(KESP_TESTS)
  enable_testing()
  add_subdirectory(tests/tiled-core)
endif()
