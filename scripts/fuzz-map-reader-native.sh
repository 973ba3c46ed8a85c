#!/usr/bin/env bash
# Fuzzes the map file reader natively for a bounded time (seconds, default 60), with leak
# detection, from the seed corpus that the native tests write; the target is the native-fuzz
# preset's. Needs the linux-native build. Fails on any finding; prints libFuzzer's
# executions and rate.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz-native
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

KESP_FUZZ_SEEDS="$out/seeds" ./build/linux-native/tests/core/kesp_core_tests \
  --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*'

cmake --preset native-fuzz >/dev/null
cmake --build --preset native-fuzz --target map_reader_fuzz >/dev/null

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build/native-fuzz/tests/fuzz/map_reader_fuzz -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "$out/seeds" 2>"$out/run.log" || {
  tail -n 60 "$out/run.log"
  echo "fuzz (native): finding in $out/artifacts"
  exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/run.log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/run.log")
echo "fuzz (native): no findings in ${seconds}s, ${runs} executions, ${rate} per second"
