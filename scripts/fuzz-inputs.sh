#!/usr/bin/env bash
# Fuzzes the library's outside inputs other than map files (tests/fuzz/CMakeLists.txt): edit
# data, property values, the text rule, and event sequences through the simulated host. Each
# target runs for a bounded time (seconds, default 30); name targets after the time to run
# only those. The targets are the linux-fuzz preset's. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-sessions.sh
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(edit_data_fuzz property_value_fuzz text_rule_fuzz event_sequence_fuzz)
out="$PWD/build/fuzz-inputs"  # absolute: a target may work in a folder of its own

cmake --preset linux-fuzz >/dev/null
cmake --build --preset linux-fuzz --target "${targets[@]}" >/dev/null
for target in "${targets[@]}"; do
  fuzz_in_sessions "$PWD/build/linux-fuzz/tests/fuzz/$target" "$seconds" "$out/$target" "" -max_len=4096
done
