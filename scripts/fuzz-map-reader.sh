#!/usr/bin/env bash
# Fuzzes the map file reader for a bounded time (seconds, default 60) with a seed corpus
# that the tests write. Needs the linux-test build. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-sessions.sh
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/seeds"

KESP_FUZZ_SEEDS="$out/seeds" ASAN_OPTIONS=detect_leaks=0 timeout 600 \
  ./build/linux-test/tests/kesp_tests --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*'

clang++ -m32 -std=c++20 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -I. \
  tests/fuzz/map_reader_fuzz.cpp tests/fuzz/live_heap_bytes.cpp tests/host/layer_invariants.cpp \
  src/mapfile/kesp_istream.cpp src/mapfile/layer_loading.cpp src/mapfile/map_reader.cpp \
  src/mapfile/tileset_paths.cpp src/platform/file.cpp src/platform/portable/file.cpp \
  src/platform/portable/paths.cpp src/platform/portable/utf8_path.cpp src/model/*.cpp \
  tests/host/graphics_substitute.cpp tests/host/substitute_image_bank.cpp tests/host/substitute_image_files.cpp \
  -lz -o "$out/map_reader_fuzz"

fuzz_in_sessions "$out/map_reader_fuzz" "$seconds" "$out" "$out/seeds" -max_len=16384
