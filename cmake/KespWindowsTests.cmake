# Windows tests: the stand-in graphics library under the host library's file name, the
# boundary tests loading Kesp.dll by name, and static checks of the DLL's tables.
get_filename_component(KESP_GRAPHICS_STEM ${KESP_GRAPHICS_LIBRARY} NAME_WE)
add_library(kesp_graphics_standin SHARED
  ${KESP_GRAPHICS_SUBSTITUTE_SOURCES}
  ${PROJECT_SOURCE_DIR}/tests/host/graphics_substitute.def)
set_target_properties(kesp_graphics_standin PROPERTIES PREFIX "" OUTPUT_NAME ${KESP_GRAPHICS_STEM})
# stb_image comes from the system's headers; only its folder is given to the cross compiler.
file(COPY /usr/include/stb/stb_image.h DESTINATION ${CMAKE_BINARY_DIR}/stb_include/stb)
target_include_directories(kesp_graphics_standin PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}
  ${CMAKE_BINARY_DIR}/stb_include)
target_compile_definitions(kesp_graphics_standin PRIVATE KESP_GRAPHICS_SUBSTITUTE)
target_link_libraries(kesp_graphics_standin PRIVATE ${KESP_STATIC_RUNTIME})

set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The boundary tests, and what only Windows has (tests/windows/). The tests read the menus
# Kesp.dll returns through the same menu seam the library uses.
file(GLOB KESP_WINDOWS_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*.cpp)
add_executable(kesp_boundary_tests ${KESP_TEST_HOST_SOURCES} ${KESP_BOUNDARY_TESTS} ${KESP_WINDOWS_TESTS}
  ${PROJECT_SOURCE_DIR}/src/platform/win32/popup_menu.cpp)
target_include_directories(kesp_boundary_tests PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src
  ${KESP_TEST_GENERATED_DIR})
target_link_libraries(kesp_boundary_tests PRIVATE gtest_main kesp_graphics_standin ${KESP_STATIC_RUNTIME})
add_dependencies(kesp_boundary_tests Kesp)

add_test(NAME wine_boundary_tests COMMAND kesp_boundary_tests --gtest_brief=1
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wine_boundary_tests PROPERTIES LABELS wine TIMEOUT 1800 FIXTURES_REQUIRED wine_small_disk)
# A small disk beside the test program for the full-disk save, where the machine's own Wine
# runs it and the test run may mount one; the emulated guest mounts its own in the same place.
set(KESP_WINE_SMALL_DISK ${CMAKE_BINARY_DIR}/bin/small-disk)
add_test(NAME wine_small_disk_mount COMMAND ${PROJECT_SOURCE_DIR}/scripts/small-disk.sh mount ${KESP_WINE_SMALL_DISK})
add_test(NAME wine_small_disk_unmount COMMAND ${PROJECT_SOURCE_DIR}/scripts/small-disk.sh unmount ${KESP_WINE_SMALL_DISK})
set_tests_properties(wine_small_disk_mount PROPERTIES FIXTURES_SETUP wine_small_disk)
set_tests_properties(wine_small_disk_unmount PROPERTIES FIXTURES_CLEANUP wine_small_disk)

# Reads the DLL's export and import tables; needs no Windows to run.
add_test(NAME dll_tables
  COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:Kesp> -DOBJDUMP=i686-w64-mingw32-objdump
          -DGRAPHICS_LIBRARY=${KESP_GRAPHICS_LIBRARY}
          -DEXPECTED_EXPORTS=${PROJECT_SOURCE_DIR}/tests/expected_exports.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckDllTables.cmake)
set_tests_properties(dll_tables PROPERTIES TIMEOUT 120)

# Kesp.dll's size, by section, import and biggest contributor; the product stays within
# its budget, zlib and the compiler's runtime included: what it weighs now and 2 % of room,
# so that nothing grows into it unnoticed.
add_test(NAME dll_size
  COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/dll-size-report.py --objdump i686-w64-mingw32-objdump
          --dll $<TARGET_FILE:Kesp> --map ${KESP_LINK_MAP} --budget 183858)
set_tests_properties(dll_size PROPERTIES TIMEOUT 120)

# Reads the DLL's resources: pictures, strings, data, version and manifest.
add_test(NAME dll_resources
  COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:Kesp> -DOBJDUMP=i686-w64-mingw32-objdump
          -DOBJCOPY=i686-w64-mingw32-objcopy -DMARKER=${KESP_EXTENSION_MARKER}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckDllResources.cmake)
set_tests_properties(dll_resources PROPERTIES TIMEOUT 120)
