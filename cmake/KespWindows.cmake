# Kesp.dll: undecorated exports, the compiler runtime and zlib linked in, the host graphics
# library imported by ordinal through an import library made from its module definition.
set(KESP_GRAPHICS_IMPORT_LIB ${CMAKE_BINARY_DIR}/libkesp_hostgfx.a)
add_custom_command(
  OUTPUT ${KESP_GRAPHICS_IMPORT_LIB}
  COMMAND ${CMAKE_DLLTOOL} --dllname ${KESP_GRAPHICS_LIBRARY}
          --input-def ${PROJECT_SOURCE_DIR}/src/images/host_graphics.def
          --output-lib ${KESP_GRAPHICS_IMPORT_LIB} --kill-at
  DEPENDS ${PROJECT_SOURCE_DIR}/src/images/host_graphics.def
  VERBATIM)
add_custom_target(kesp_hostgfx_import DEPENDS ${KESP_GRAPHICS_IMPORT_LIB})

set(KESP_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

enable_language(RC)
add_library(Kesp SHARED ${KESP_SOURCES} ${PROJECT_SOURCE_DIR}/resources/kesp.rc)
set_target_properties(Kesp PROPERTIES PREFIX "" OUTPUT_NAME Kesp)
target_include_directories(Kesp PUBLIC src)
target_compile_definitions(Kesp PRIVATE KESP_EXTENSION_MARKER="${KESP_EXTENSION_MARKER}")
# The resource compiler loses the quotes of a -D text, so the marker reaches the resource
# script through a configured header.
configure_file(${PROJECT_SOURCE_DIR}/resources/resource_marker.h.in
               ${CMAKE_BINARY_DIR}/generated/resource_marker.h @ONLY)
target_include_directories(Kesp PRIVATE ${CMAKE_BINARY_DIR}/generated ${PROJECT_SOURCE_DIR}/resources)
add_dependencies(Kesp kesp_hostgfx_import)
target_link_libraries(Kesp PRIVATE kesp_fast_float ${KESP_GRAPHICS_IMPORT_LIB}
  /usr/i686-w64-mingw32/lib/libz.a shlwapi user32 kernel32 ${KESP_STATIC_RUNTIME}
  -Wl,--kill-at -Wl,--enable-stdcall-fixup)

# What ships is built for size: every function and datum in a section of its own, so that
# the linker drops what nothing reaches, in the runtime libraries as much as in our code.
# Nothing in the library catches an exception: one that escapes ends the process with or
# without unwind tables, so the code carries none, and the exception machinery's handlers
# and landing pads stay out of it. The link map says where every byte that stays comes from.
target_compile_options(Kesp PRIVATE ${KESP_PRODUCT_COMPILE_OPTIONS} -g)
set(KESP_LINK_MAP ${CMAKE_BINARY_DIR}/Kesp.map)
target_link_options(Kesp PRIVATE -Wl,--gc-sections -Wl,--exclude-libs,ALL -Wl,-Map,${KESP_LINK_MAP})
# The debug information goes to Kesp.dll.debug beside the library, for crash analysis; the
# library itself ships stripped, naming that file.
add_custom_command(TARGET Kesp POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:Kesp> $<TARGET_FILE:Kesp>.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:Kesp>.debug $<TARGET_FILE:Kesp>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:Kesp>
  VERBATIM)
