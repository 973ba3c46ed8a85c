# The map core, kesp-map and the Tiled extension's conversions compiled to JavaScript by
# emscripten (Tiled's engine has no WebAssembly). The C libraries come from Debian's own
# sources of the versions the native builds link (scripts/fetch-library-sources.sh), zlib
# among them, so that its streams are the native build's byte for byte; the header-only ones
# from Debian's packages. The map core's unit tests run under node, and so does kesp-map for
# the tool's tests (scripts/test-native.sh), on the real file system.
set(KESP_THIRD_PARTY_DIR "" CACHE PATH "the libraries' sources, as scripts/fetch-library-sources.sh unpacks them")
if(NOT EXISTS ${KESP_THIRD_PARTY_DIR}/zlib/deflate.c OR NOT EXISTS ${KESP_THIRD_PARTY_DIR}/pugixml/src/pugixml.cpp OR
   NOT EXISTS ${KESP_THIRD_PARTY_DIR}/zstd/lib/zstd.h OR NOT EXISTS ${KESP_THIRD_PARTY_DIR}/jpeg/jpeglib.h)
  message(FATAL_ERROR "the libraries' sources are not in KESP_THIRD_PARTY_DIR: run scripts/fetch-library-sources.sh")
endif()
# Plain JavaScript: Tiled's engine runs no WebAssembly, and the tests run what it runs. The
# tools report through exceptions, which emscripten leaves uncaught unless told.
add_compile_options(-fexceptions)
add_link_options(-sWASM=0 -fexceptions -sALLOW_MEMORY_GROWTH=1)
# The programs node runs (kesp-map and the tests) use the real file system and end with their
# exit status.
set(KESP_NODE_PROGRAM_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1)

set(zlib_sources adler32 compress crc32 deflate gzlib gzread gzwrite gzclose inflate inffast inftrees trees uncompr
    zutil)
list(TRANSFORM zlib_sources PREPEND ${KESP_THIRD_PARTY_DIR}/zlib/)
list(TRANSFORM zlib_sources APPEND .c)
add_library(kesp_zlib STATIC ${zlib_sources})
target_include_directories(kesp_zlib SYSTEM PUBLIC ${KESP_THIRD_PARTY_DIR}/zlib)
target_compile_options(kesp_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS kesp_zlib)

add_library(kesp_pugixml STATIC ${KESP_THIRD_PARTY_DIR}/pugixml/src/pugixml.cpp)
target_include_directories(kesp_pugixml SYSTEM PUBLIC ${KESP_THIRD_PARTY_DIR}/pugixml/src)
add_library(pugixml::pugixml ALIAS kesp_pugixml)

# zstd: only its decompression (Tiled's layer data), in plain C.
set(zstd_sources common/debug common/entropy_common common/error_private common/fse_decompress common/pool
    common/threading common/xxhash common/zstd_common decompress/huf_decompress decompress/zstd_ddict
    decompress/zstd_decompress decompress/zstd_decompress_block)
list(TRANSFORM zstd_sources PREPEND ${KESP_THIRD_PARTY_DIR}/zstd/lib/)
list(TRANSFORM zstd_sources APPEND .c)
add_library(kesp_zstd STATIC ${zstd_sources})
target_include_directories(kesp_zstd SYSTEM PUBLIC ${KESP_THIRD_PARTY_DIR}/zstd/lib)
target_compile_definitions(kesp_zstd PRIVATE ZSTD_DISABLE_ASM ZSTD_MULTITHREAD=0)
target_compile_options(kesp_zstd PRIVATE -w)
add_library(zstd::libzstd_shared ALIAS kesp_zstd)

# libjpeg-turbo: only its decompression (JPEG tilesets, decoded as Tiled decodes them), in
# plain C; its SIMD routines, which the native library runs, give the same pixels. Its
# configuration headers are made from their templates as its own build makes them.
set(jpeg_sources jaricom jcomapi jdapimin jdapistd jdarith jdatasrc jdcoefct jdcolor jddctmgr jdhuff jdicc jdinput
    jdmainct jdmarker jdmaster jdmerge jdphuff jdpostct jdsample jerror jidctflt jidctfst jidctint jidctred jmemmgr
    jmemnobs jquant1 jquant2 jsimd_none jutils)
list(TRANSFORM jpeg_sources PREPEND ${KESP_THIRD_PARTY_DIR}/jpeg/)
list(TRANSFORM jpeg_sources APPEND .c)
add_library(kesp_jpeg STATIC ${jpeg_sources})
block(SCOPE_FOR VARIABLES)
  set(JPEG_LIB_VERSION 62)
  set(VERSION 2.1.5)
  set(LIBJPEG_TURBO_VERSION_NUMBER 2001005)
  set(BITS_IN_JSAMPLE 8)
  set(D_ARITH_CODING_SUPPORTED 1)
  set(MEM_SRCDST_SUPPORTED 1)
  set(BUILD kesp)
  set(INLINE "inline __attribute__((always_inline))")
  set(THREAD_LOCAL "")
  set(SIZE_T 4)
  set(HAVE_BUILTIN_CTZL 1)
  set(COPYRIGHT_YEAR 2023)
  foreach(header jconfig jconfigint jversion)
    configure_file(${KESP_THIRD_PARTY_DIR}/jpeg/${header}.h.in ${CMAKE_BINARY_DIR}/jpeg-config/${header}.h)
  endforeach()
endblock()
target_include_directories(kesp_jpeg SYSTEM PUBLIC ${KESP_THIRD_PARTY_DIR}/jpeg ${CMAKE_BINARY_DIR}/jpeg-config)
target_compile_options(kesp_jpeg PRIVATE -w)
add_library(JPEG::JPEG ALIAS kesp_jpeg)

# Each header-only library through a folder of its own, so that no other system header
# enters the build (stb's, which kesp-map includes as <stb/...>, comes with nlohmann's).
set(debian_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${debian_headers})
foreach(folder nlohmann stb CLI)
  file(CREATE_LINK /usr/include/${folder} ${debian_headers}/${folder} SYMBOLIC)
endforeach()
foreach(library nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${library} INTERFACE IMPORTED)
  target_include_directories(${library} SYSTEM INTERFACE ${debian_headers})
endforeach()

kesp_add_core_and_tool(${KESP_MAP_CORE_SOURCES})
target_link_options(kesp-map PRIVATE ${KESP_NODE_PROGRAM_OPTIONS})
add_subdirectory(tools/tiled-extension/core)

if(KESP_TESTS)
  enable_testing()
  add_subdirectory(tests/tiled-core)
endif()
