#!/usr/bin/env bash
# Fuzzes kesp-map's TMX and Tiled JSON readers (and the conversions after them) natively for
# a bounded time (seconds, default 30), seeded by the example map in every encoding; the
# target is the native-fuzz preset's. Needs the linux-native build. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
out=build/fuzz-tiled
mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"
tool=build/linux-native/tools/kesp-map/kesp-map
for encoding in csv xml base64 zlib gzip; do
  "$tool" convert --encoding "$encoding" examples/village.kmap "$out/seeds/village-$encoding.tmx"
  "$tool" convert --encoding "$encoding" examples/village.kmap "$out/seeds/village-$encoding.tmj"
done

cmake --preset native-fuzz >/dev/null
cmake --build --preset native-fuzz --target tiled_reader_fuzz >/dev/null

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build/native-fuzz/tests/fuzz/tiled_reader_fuzz -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$out/seeds" 2>"$out/run.log" || {
  tail -n 60 "$out/run.log"
  echo "fuzz (Tiled readers): finding in $out/artifacts"
  exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/run.log")
echo "fuzz (Tiled readers): no findings in ${seconds}s, ${runs} executions"
