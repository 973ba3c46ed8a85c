# The product's code as a test or fuzz program links it: one relocatable object, made from
# the product's objects and the zlib it links in (as Kesp.dll does), in which every call of
# the allocator (malloc, calloc, realloc, free, operator new and delete) goes to a wrapper of
# the program's (tests/host/product_heap.cpp). Through them a test makes the Nth allocation
# fail, and a fuzz target counts the blocks the product holds. The partial link renames
# those calls in the product alone: the simulated host, the stand-in graphics library, the
# tests, the fuzzer, and the portable operating-system seams (which stand for Windows or the
# tools' system) keep the ordinary allocator. Kesp.dll has no such seam.
find_library(KESP_ZLIB_STATIC NAMES libz.a REQUIRED)

# operator new and delete by their mangled names: size_t is `j` on 32-bit targets, `m` on
# 64-bit ones.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(size_code m)
  set(KESP_SEAM_EMULATION elf_x86_64)
else()
  set(size_code j)
  set(KESP_SEAM_EMULATION elf_i386)
endif()
set(KESP_WRAPPED_ALLOCATORS malloc calloc realloc free
  _Znw${size_code} _Zna${size_code} _Znw${size_code}RKSt9nothrow_t _Zna${size_code}RKSt9nothrow_t
  _ZdlPv _ZdaPv _ZdlPv${size_code} _ZdaPv${size_code} _ZdlPvRKSt9nothrow_t _ZdaPvRKSt9nothrow_t)
list(TRANSFORM KESP_WRAPPED_ALLOCATORS PREPEND "--wrap=" OUTPUT_VARIABLE KESP_ALLOCATOR_WRAPS)
unset(size_code)

# Links the product's library (kesp_objects in the 32-bit builds, kesp_core in the native
# ones) into a program through the seam, with the library's include folders and definitions.
# The program must hold the wrappers (tests/host/product_heap.cpp) and must not link the
# library itself. Programs of one folder share the folder's one seam object.
function(kesp_link_product_with_allocation_seam target library)
  set(seam_object ${CMAKE_CURRENT_BINARY_DIR}/${library}_with_allocation_seam.o)
  set(objects "$<TARGET_OBJECTS:${library}>")
  get_property(made DIRECTORY PROPERTY KESP_SEAM_OBJECTS)
  if(NOT seam_object IN_LIST made)
    add_custom_command(
      OUTPUT ${seam_object}
      COMMAND ${CMAKE_LINKER} -m ${KESP_SEAM_EMULATION} -r ${KESP_ALLOCATOR_WRAPS}
              "$<FILTER:${objects},EXCLUDE,/platform/portable/>" ${KESP_ZLIB_STATIC} -o ${seam_object}
      DEPENDS ${library} "${objects}" ${KESP_ZLIB_STATIC}
      COMMAND_EXPAND_LISTS
      VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY KESP_SEAM_OBJECTS ${seam_object})
  endif()
  target_sources(${target} PRIVATE ${seam_object} "$<FILTER:${objects},INCLUDE,/platform/portable/>"
                 ${PROJECT_SOURCE_DIR}/tests/host/product_heap.cpp)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_COMPILE_DEFINITIONS>)
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
endfunction()
