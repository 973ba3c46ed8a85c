# The product's sources: everything under src/, with the platform folder of this target.
file(GLOB_RECURSE KESP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
if(WIN32)
  list(FILTER KESP_SOURCES EXCLUDE REGEX "/src/platform/portable/")
else()
  list(FILTER KESP_SOURCES EXCLUDE REGEX "/src/platform/win32/")
endif()
