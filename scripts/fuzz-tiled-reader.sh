#!/usr/bin/env bash
# Fuzzes kesp-map's TMX and Tiled JSON readers (and the conversions after them) natively for
# a bounded time (seconds, default 30), seeded by the example map in every encoding. Needs
# the linux-native build. Fails on any finding.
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

clang++ -std=c++20 -g -O1 -Wall -Wextra -DKESP_NATIVE_CORE \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc -Itools/kesp-map -I. \
  tests/fuzz/tiled_reader_fuzz.cpp \
  tools/kesp-map/{check_report,image_file,json_file,kesp_map,kesp_to_tiled,layer_data,output_file,text_codec,tiled_common,tiled_to_kesp,tmx_file}.cpp \
  src/mapfile/*.cpp src/platform/file.cpp src/platform/portable/file.cpp src/platform/portable/paths.cpp \
  src/platform/portable/utf8_path.cpp src/model/*.cpp \
  -lpugixml -lz -o "$out/tiled_reader_fuzz"

ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$out/tiled_reader_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$out/seeds" 2>"$out/run.log" || {
  tail -n 60 "$out/run.log"
  echo "fuzz (Tiled readers): finding in $out/artifacts"
  exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/run.log")
echo "fuzz (Tiled readers): no findings in ${seconds}s, ${runs} executions"
