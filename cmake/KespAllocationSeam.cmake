# The product's code as the Linux test program links it: one relocatable object, made from
# the product's objects and the zlib it links in (as Kesp.dll does), in which every call of
# malloc, calloc, realloc and operator new goes to a wrapper of the test program
# (tests/unit/allocation_faults.cpp) that can make the Nth of them fail. The partial link
# renames those calls in the product alone: the simulated host, the stand-in graphics
# library, the tests, and the portable operating-system seams (which stand for Windows
# itself) keep the ordinary allocator, AddressSanitizer's.
set(KESP_WRAPPED_ALLOCATORS malloc calloc realloc _Znwj _Znaj _ZnwjRKSt9nothrow_t _ZnajRKSt9nothrow_t)
list(TRANSFORM KESP_WRAPPED_ALLOCATORS PREPEND "--wrap=" OUTPUT_VARIABLE KESP_ALLOCATOR_WRAPS)
find_library(KESP_ZLIB_STATIC NAMES libz.a REQUIRED)

set(KESP_PRODUCT_OBJECTS "$<FILTER:$<TARGET_OBJECTS:kesp_objects>,EXCLUDE,/platform/portable/>")
set(KESP_PORTABLE_OBJECTS "$<FILTER:$<TARGET_OBJECTS:kesp_objects>,INCLUDE,/platform/portable/>")
set(KESP_PRODUCT_WITH_SEAM ${CMAKE_CURRENT_BINARY_DIR}/kesp_product_with_seam.o)
add_custom_command(
  OUTPUT ${KESP_PRODUCT_WITH_SEAM}
  COMMAND ${CMAKE_LINKER} -m elf_i386 -r ${KESP_ALLOCATOR_WRAPS} ${KESP_PRODUCT_OBJECTS}
          ${KESP_ZLIB_STATIC} -o ${KESP_PRODUCT_WITH_SEAM}
  DEPENDS kesp_objects ${KESP_PRODUCT_OBJECTS} ${KESP_ZLIB_STATIC}
  COMMAND_EXPAND_LISTS
  VERBATIM)

# Links the product into a test program through the seam; the program holds the wrappers
# (tests/unit/allocation_faults.cpp).
function(kesp_link_product_with_allocation_seam target)
  target_sources(${target} PRIVATE ${KESP_PRODUCT_WITH_SEAM} ${KESP_PORTABLE_OBJECTS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()
