# shellcheck shell=bash
# Builds the map file reader's fuzz target natively. Sourced by the fuzz scripts.
#
# build_native_reader_fuzzer OUTPUT OPTIMIZATION SANITIZERS: e.g. "-O1" "address,undefined"
# for the bounded run of the test command, "-O2" "undefined" for a long campaign. Without
# AddressSanitizer the target counts its heap itself (tests/fuzz/campaign_heap.h), with
# zlib linked in so that its blocks are counted too.
build_native_reader_fuzzer() {
  local output="$1" optimization="$2" sanitizers="$3" heap=()
  # shellcheck disable=SC2054 # the linker option's parts are separated by commas
  case "$sanitizers" in
    *address*) heap=(-lz) ;;
    *) heap=(tests/fuzz/campaign_heap.cpp -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc,--wrap=free
             "$(clang++ -print-file-name=libz.a)") ;;
  esac
  clang++ -std=c++20 -g "$optimization" -Wall -Wextra -DKESP_NATIVE_CORE \
    -fsanitize=fuzzer,"$sanitizers" -fno-sanitize-recover=undefined \
    -Isrc -I. \
    tests/fuzz/map_reader_fuzz.cpp tests/fuzz/live_heap_bytes.cpp tests/host/layer_invariants.cpp \
    src/mapfile/*.cpp src/platform/file.cpp src/platform/portable/file.cpp src/platform/portable/paths.cpp \
    src/platform/portable/utf8_path.cpp src/model/*.cpp \
    "${heap[@]}" -o "$output"
}
