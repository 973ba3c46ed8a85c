# The product's sources, listed one by one so that nothing enters Kesp.dll unintended. The
# map core (model, map files and the file seam's shared part) also builds natively for the
# tools with the portable seams it needs, and its map files' part as JavaScript for the Tiled
# extension; the rest is the host boundary, the images, the editor and the operating-system
# seams of each target.
set(KESP_MAP_CORE_SOURCES
  ${PROJECT_SOURCE_DIR}/src/model/cursor_clip.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_grid.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_list.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_list_ops.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_paste.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_settings.cpp
  ${PROJECT_SOURCE_DIR}/src/model/layer_sub_layers.cpp
  ${PROJECT_SOURCE_DIR}/src/model/placement.cpp
  ${PROJECT_SOURCE_DIR}/src/model/property_iteration.cpp
  ${PROJECT_SOURCE_DIR}/src/model/property_map.cpp
  ${PROJECT_SOURCE_DIR}/src/model/random_generator.cpp
  ${PROJECT_SOURCE_DIR}/src/model/sub_layer_ops.cpp
  ${PROJECT_SOURCE_DIR}/src/model/tileset_list.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/kesp_istream.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/kesp_ostream.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/layer_loading.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/map_reader.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/map_save.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/map_writer.cpp
  ${PROJECT_SOURCE_DIR}/src/mapfile/tileset_paths.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/file.cpp)
# What the map core holds beyond the map files: the property values' texts and numbers,
# which the game's events read and the tools do not.
set(KESP_CORE_SOURCES ${KESP_MAP_CORE_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/model/number_text.cpp
  ${PROJECT_SOURCE_DIR}/src/model/property_conversions.cpp)
set(KESP_PORTABLE_CORE_SEAMS
  ${PROJECT_SOURCE_DIR}/src/platform/portable/file.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/portable/paths.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/portable/utf8_path.cpp)
set(KESP_SOURCES ${KESP_CORE_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/frame/ace_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/actions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/conditions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/expressions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/host_arrays.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/host_graphics_values.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/host_services.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/host_text.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/library_attach.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/lifecycle.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/cursor_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/file_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/image_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/layer_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/placement_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/property_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/settings_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/sub_layer_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/tileset_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/trigger_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/routines/viewport_routines.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/viewport_accessors.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/viewport_list.cpp
  ${PROJECT_SOURCE_DIR}/src/images/surface_object.cpp
  ${PROJECT_SOURCE_DIR}/src/images/tile_transfer.cpp
  ${PROJECT_SOURCE_DIR}/src/images/tileset_images.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/ace_texts_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/action_menu.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/condition_menu.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/edit_object_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/edit_object_hooks.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/edit_prop_export.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/expression_menu.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/image_list_value.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/menu_builder.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/menu_copy.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/menu_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/parameter_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/prop_value.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/property_sheet_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/property_table.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/property_value_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/editor/text_property_exports.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/module_handle.cpp
)
if(WIN32)
  list(APPEND KESP_SOURCES
    ${PROJECT_SOURCE_DIR}/src/platform/win32/dll_main.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/file.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/file_handle.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/paths.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/popup_menu.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/terminate_handler.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/win32/yes_no_question.cpp)
else()
  list(APPEND KESP_SOURCES ${KESP_PORTABLE_CORE_SEAMS}
    ${PROJECT_SOURCE_DIR}/src/platform/portable/file_handle.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/portable/library_attach.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/portable/popup_menu.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/portable/yes_no_question.cpp)
endif()

# What each ACE does, for the help file: beside the declaration tables, but built only into
# the documentation generator (tools/kesp-docs) and its test, never into Kesp.dll.
set(KESP_DOC_SOURCES
  ${PROJECT_SOURCE_DIR}/src/frame/ace_description.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/action_descriptions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/condition_descriptions.cpp
  ${PROJECT_SOURCE_DIR}/src/frame/declarations/expression_descriptions.cpp)

# A conversion that changes a value or its sign is an error in the product's code: a system
# call's failure value must never pass for a byte count, nor a 64-bit size for a 32-bit one.
set_source_files_properties(${KESP_SOURCES} ${KESP_PORTABLE_CORE_SEAMS} PROPERTIES COMPILE_OPTIONS "-Werror=conversion;-Werror=sign-conversion")

# Kesp.dll is built for size: every function and datum in a section of its own, so that the
# linker drops what nothing reaches, and no exception or unwind tables (see KespWindows.cmake).
# No frame pointer either: a routine's own work is the host's call, and the debug information
# (Kesp.dll.debug) tells a debugger how to walk the stack. The instruction count of the host
# calls (bench/) compiles the product as it does.
set(KESP_PRODUCT_COMPILE_OPTIONS -Os -ffunction-sections -fdata-sections -fno-exceptions -fno-unwind-tables
  -fno-asynchronous-unwind-tables -fomit-frame-pointer)

# fast_float (Debian's libfast-float-dev, header-only) reads the numbers of property texts. Its
# folder holds its headers alone, so a cross build takes it as a system header and sees no
# other header of the build machine. Every library of the product's code links it.
set(KESP_FAST_FLOAT_INCLUDE /usr/include/fast_float)
if(NOT EXISTS ${KESP_FAST_FLOAT_INCLUDE}/fast_float.h)
  message(FATAL_ERROR "fast_float is missing: run scripts/install-prerequisites.sh")
endif()
add_library(kesp_fast_float INTERFACE IMPORTED GLOBAL)
target_include_directories(kesp_fast_float SYSTEM INTERFACE ${KESP_FAST_FLOAT_INCLUDE})

# The map core as the tools' library, with kesp-map over it: natively with all of KESP_CORE_SOURCES,
# in JavaScript with the map files' part (the sources given). Layout checks that depend on the
# width of a pointer give way (KESP_NATIVE_CORE).
function(kesp_add_core_and_tool)
  add_library(kesp_core STATIC ${ARGN} ${KESP_PORTABLE_CORE_SEAMS})
  target_include_directories(kesp_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(kesp_core PUBLIC KESP_NATIVE_CORE)
  target_link_libraries(kesp_core PUBLIC ZLIB::ZLIB PRIVATE kesp_fast_float)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/conversion ${PROJECT_BINARY_DIR}/tools/conversion)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/kesp-map ${PROJECT_BINARY_DIR}/tools/kesp-map)
endfunction()
