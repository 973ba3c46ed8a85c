#!/usr/bin/env bash
# Fuzzes the library's outside inputs other than map files (tests/fuzz/CMakeLists.txt): edit
# data, property values, the text rule, and event sequences through the simulated host. Each
# target runs for a bounded time (seconds, default 30); name targets after the time to run
# only those. Builds with clang for 32-bit Linux with the sanitizers. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-sessions.sh
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(edit_data_fuzz property_value_fuzz text_rule_fuzz event_sequence_fuzz)
out="$PWD/build/fuzz-inputs"  # absolute: a target may work in a folder of its own

cmake -S tests/fuzz -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_ASM_COMPILER=clang >/dev/null
cmake --build "$out/build"
for target in "${targets[@]}"; do
  fuzz_in_sessions "$out/build/$target" "$seconds" "$out/$target" "" -max_len=4096
done
