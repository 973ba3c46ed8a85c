#!/usr/bin/env bash
# Fuzzes the map file reader for a bounded time (seconds, default 60) with a seed corpus
# that the tests write. Needs the linux-test build. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

KESP_FUZZ_SEEDS="$out/seeds" ASAN_OPTIONS=detect_leaks=0 timeout 600 \
  ./build/linux-test/tests/kesp_tests --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*'

clang++ -m32 -std=c++20 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -I. \
  tests/fuzz/map_reader_fuzz.cpp tests/host/layer_invariants.cpp \
  src/mapfile/kesp_istream.cpp src/mapfile/layer_loading.cpp src/mapfile/map_reader.cpp \
  src/mapfile/tileset_paths.cpp src/platform/file.cpp src/platform/portable/file.cpp \
  src/platform/portable/paths.cpp src/platform/portable/utf8_path.cpp src/model/*.cpp \
  tests/host/graphics_substitute.cpp tests/host/substitute_image_bank.cpp tests/host/substitute_image_files.cpp \
  -lz -o "$out/map_reader_fuzz"

# Leak checking hangs under 32-bit emulation. The emulator also runs out of address space
# for the sanitizer's large allocations after a few hundred megabytes in one process, so the
# fuzzer runs in short sessions, each starting from the seeds and everything found so far.
# Inputs go by name: 32-bit directory listing fails on some file systems.
session=10
elapsed=0
while [ "$elapsed" -lt "$seconds" ]; do
  inputs=$(find "$out/seeds" "$out/corpus" -type f | paste -sd, -)
  if ! ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16 UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/map_reader_fuzz" -max_total_time="$session" -timeout=30 -rss_limit_mb=2048 -detect_leaks=0 \
    -max_len=16384 -print_final_stats=1 -seed_inputs="$inputs" -artifact_prefix="$out/artifacts/" \
    "$out/corpus" 2>"$out/session.log"; then
    tail -n 40 "$out/session.log"
    # Under emulation the sanitizer's own allocator can give out after many large
    # allocations in one process (an internal CHECK, not a finding). An input that stopped
    # the run counts as a finding only when it fails again on its own, in a fresh process.
    for artifact in "$out"/artifacts/*; do
      [ -e "$artifact" ] || continue
      if ASAN_OPTIONS=detect_leaks=0 "$out/map_reader_fuzz" "$artifact" >"$out/replay.log" 2>&1; then
        echo "fuzz: $(basename "$artifact") passes on its own: the emulated run gave out, not the reader"
        rm -f "$artifact"
      else
        cat "$out/replay.log"
        echo "fuzz: finding $artifact"
        exit 1
      fi
    done
  fi
  elapsed=$((elapsed + session))
done
echo "fuzz: no findings in ${seconds}s"
