# Reads Kesp.dll's resources without Windows: the resource directory through objdump, the
# resource bytes from the .rsrc section copied out with objcopy.
#   type 2 (pictures) ids 400, 401: 40-byte header + 3072 bytes, 32 x 32, 24 bits
#   type 6 (string table block of ids 0-15): string 1 the marker, string 2 "Kesp"
#   type 10 (data) id 200: the four bytes 16 25 08 59
#   type 16 (version) id 1: file and product version 1.0.0.0
#   type 24 (manifest) id 2: execution level asInvoker
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()
string(REGEX MATCH "The \\.rsrc Resource Directory section:.*Resources start at" directory "${dump}")
if(NOT directory)
  message(FATAL_ERROR "Kesp.dll has no resource directory")
endif()

# Flattens the directory into "type/id/size" triples.
string(REPLACE "\n" ";" lines "${directory}")
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+)")
    math(EXPR type "0x${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[0-9a-f]+     Entry: ID: 0x([0-9a-f]+)")
    math(EXPR id "0x${CMAKE_MATCH_1}")
  elseif(line MATCHES "Leaf: Addr: 0x[0-9a-f]+, Size: 0x([0-9a-f]+)")
    math(EXPR size "0x${CMAKE_MATCH_1}")
    list(APPEND found "${type}/${id}/${size}")
  endif()
endforeach()

function(expect_resource type id size)
  if(NOT "${type}/${id}/${size}" IN_LIST found)
    message(SEND_ERROR "resource type ${type} id ${id} of ${size} bytes missing; found: ${found}")
  endif()
endfunction()
function(expect_resource_id type id)
  if(NOT found MATCHES "(^|;)${type}/${id}/")
    message(SEND_ERROR "resource type ${type} id ${id} missing; found: ${found}")
  endif()
endfunction()
expect_resource(2 400 3112)
expect_resource(2 401 3112)
expect_resource_id(6 1)
expect_resource(10 200 4)
expect_resource_id(16 1)
expect_resource_id(24 2)

set(section ${CMAKE_CURRENT_BINARY_DIR}/kesp_rsrc.bin)
execute_process(COMMAND ${OBJCOPY} -O binary --only-section=.rsrc ${DLL} ${section} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy failed on ${DLL}")
endif()
file(READ ${section} bytes HEX)
file(REMOVE ${section})

# A string table entry: its length, then its UTF-16 characters.
function(utf16_entry text out)
  string(LENGTH "${text}" length)
  math(EXPR length_hex "${length}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" length_hex "${length_hex}")
  string(LENGTH "${length_hex}" digits)
  if(digits EQUAL 1)
    set(length_hex "0${length_hex}")
  endif()
  string(HEX "${text}" ascii)
  string(REGEX REPLACE "(..)" "\\100" chars "${ascii}")
  set(${out} "${length_hex}00${chars}" PARENT_SCOPE)
endfunction()

utf16_entry("${MARKER}" marker_entry)
utf16_entry("Kesp" name_entry)
string(HEX "asInvoker" as_invoker)
set(patterns
  "picture header=2800000020000000200000000100180000000000"
  "string 1 then string 2=${marker_entry}${name_entry}"
  "data bytes=16250859"
  "version 1.0.0.0=bd04effe00000100000001000000000000000100"
  "manifest execution level=${as_invoker}")
foreach(entry IN LISTS patterns)
  if(NOT entry MATCHES "^([^=]+)=(.+)$")
    message(FATAL_ERROR "bad pattern ${entry}")
  endif()
  string(TOLOWER "${CMAKE_MATCH_2}" pattern)
  string(FIND "${bytes}" "${pattern}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "resource bytes not found: ${CMAKE_MATCH_1} (${pattern})")
  endif()
endforeach()
message(STATUS "Kesp.dll resources checked")
