#!/usr/bin/env bash
# Fuzzes the map file reader for a bounded time (seconds, default 60) with a seed corpus
# that the tests write; the target is the linux-fuzz preset's. Needs the linux-test build.
# Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-sessions.sh
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/seeds"

KESP_FUZZ_SEEDS="$out/seeds" ASAN_OPTIONS=detect_leaks=0 timeout 600 \
  ./build/linux-test/tests/kesp_tests --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*'

cmake --preset linux-fuzz >/dev/null
cmake --build --preset linux-fuzz --target map_reader_fuzz >/dev/null
fuzz_in_sessions build/linux-fuzz/tests/fuzz/map_reader_fuzz "$seconds" "$out" "$out/seeds" -max_len=16384
