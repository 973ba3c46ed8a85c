#!/usr/bin/env bash
# Fuzzes one native target for a bounded time with libFuzzer's own fork mode (a worker per
# core, crashes and leaks stopping the run, statistics from the fuzzer itself), leak
# detection on; the target is the native-fuzz preset's. Needs the linux-native build, which
# writes the seeds. Fails on any finding; prints the executions.
#
#   scripts/fuzz-native.sh reader [SECONDS]   the map file reader (default 60 seconds)
#   scripts/fuzz-native.sh tiled [SECONDS]    kesp-map's TMX and Tiled JSON readers and the
#                                             conversions after them, seeded by the example
#                                             map in every encoding and by hand-made maps
#                                             (tests/fuzz/tiled_seeds: nested groups, chunks,
#                                             a zlib bomb, huge sizes), with a dictionary of
#                                             both formats' names
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?reader or tiled}"
seconds="${2:-60}"
out="build/fuzz-native/$target"
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"

case "$target" in
  reader)
    binary=map_reader_fuzz max_len=16384 dict=()
    KESP_FUZZ_SEEDS="$out/seeds" ./build/linux-native/tests/core/kesp_core_tests \
      --gtest_brief=1 --gtest_filter='MapFileFuzzSeeds.*'
    ;;
  tiled)
    binary=tiled_reader_fuzz max_len=65536 dict=(-dict=tests/fuzz/tiled_reader.dict)
    cp tests/fuzz/tiled_seeds/* "$out/seeds/"
    tool=build/linux-native/tools/kesp-map/kesp-map
    for encoding in csv xml base64 zlib gzip; do
      "$tool" convert --encoding "$encoding" examples/village.kmap "$out/seeds/village-$encoding.tmx"
      "$tool" convert --encoding "$encoding" examples/village.kmap "$out/seeds/village-$encoding.tmj"
    done
    ;;
  *) echo "fuzz-native: unknown target $target (reader or tiled)" >&2; exit 2 ;;
esac

cmake --preset native-fuzz >/dev/null
cmake --build --preset native-fuzz --target "$binary" >/dev/null

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "build/native-fuzz/tests/fuzz/$binary" -fork="$(nproc)" -max_total_time="$seconds" -timeout=30 \
  -rss_limit_mb=2048 -max_len="$max_len" "${dict[@]}" -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "$out/seeds" 2>"$out/run.log" || {
  tail -n 60 "$out/run.log"
  echo "fuzz (native $target): finding in $out/artifacts"
  exit 1
}
# Fork mode's progress lines start with the executions so far: the last one is the total.
runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$out/run.log" | tail -n 1)
if [ "${runs:-0}" -eq 0 ]; then
  tail -n 20 "$out/run.log"
  echo "fuzz (native $target): no executions in ${seconds}s"
  exit 1
fi
echo "fuzz (native $target): no findings in ${seconds}s, ${runs} executions, $((runs / seconds)) per second"
