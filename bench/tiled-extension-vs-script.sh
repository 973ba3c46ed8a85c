#!/usr/bin/env bash
# The Tiled extension that runs kesp-map's conversions compiled to JavaScript, against the
# extension it replaced, which restated them in JavaScript of its own (the last commit that
# held it, SCRIPT_COMMIT below, built here from the repository's history with the npm
# packages its lock file pins). Both in one run, on bench/make-large-map.py's map: the
# bundle's size, and the time Tiled takes headless to open the map as a Kesp file (an export
# to TMX) and to save it as one (an export to kesp), whole processes, the two extensions
# taking turns to go first. The compiled conversions are adopted while their times are at
# most 1.5 times the script's: the ratios are printed against that limit. Both must give the
# same files, or no figure is printed. The figures count only where Tiled runs natively.
#
#   bench/tiled-extension-vs-script.sh [RUNS]   runs per extension and direction (default 3)
#
# Builds dist/tiled-extension/kesp.js first (scripts/build-tiled-extension.sh), and kesp-map,
# which makes the Kesp file, as scripts/build.sh does. Needs tiled, python3, npm and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/tiled-extension-vs-script.sh [RUNS]" >&2; exit 2; }
readonly SCRIPT_COMMIT=64ea58b
for needed in tiled python3 npm /usr/bin/time; do
  command -v "$needed" >/dev/null || { echo "tiled-extension-vs-script: $needed is missing" >&2; exit 1; }
done
./scripts/build-tiled-extension.sh >/dev/null
cmake --preset linux-tools >/dev/null
cmake --build --preset linux-tools --target kesp-map >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Each extension installed in a Tiled configuration of its own.
mkdir -p "$tmp/core/tiled/extensions" "$tmp/script/tiled/extensions"
cp dist/tiled-extension/kesp.js "$tmp/core/tiled/extensions/kesp.js"
git archive "$SCRIPT_COMMIT" tools/tiled-extension | tar -x -C "$tmp"
(cd "$tmp/tools/tiled-extension" && npm ci --no-audit --no-fund --silent &&
  npx esbuild src/main.mjs --bundle --format=iife --target=es2016 --legal-comments=eof --log-level=warning \
    --outfile="$tmp/script/tiled/extensions/kesp.js")

bench/make-large-map.py "$tmp"
build/linux-tools/tools/kesp-map/kesp-map convert "$tmp/big.tmx" "$tmp/big.kmap" 2>/dev/null

# Runs one extension in one direction, appending "seconds kilobytes" to its record when
# RECORD is given.
run_side() {  # EXTENSION open|save [RECORD]
  local arguments
  if [ "$2" = open ]; then arguments=(--export-map tmx "$tmp/big.kmap" "$tmp/$1-opened.tmx")
  else arguments=(--export-map kesp "$tmp/big.tmx" "$tmp/$1-saved.kmap"); fi
  if ! XDG_CONFIG_HOME="$tmp/$1" /usr/bin/time -f "%e %M" -o "$tmp/time" tiled "${arguments[@]}" \
    >"$tmp/stdout" 2>"$tmp/stderr"; then
    echo "tiled-extension-vs-script: the $1 extension failed to $2" >&2
    cat "$tmp/stderr" >&2
    exit 1
  fi
  [ $# -lt 3 ] || tail -n 1 "$tmp/time" >>"$3"
}

load=$(cut -d ' ' -f 1 /proc/loadavg)
for side in core script; do
  run_side "$side" open
  run_side "$side" save
done
cmp -s "$tmp/core-opened.tmx" "$tmp/script-opened.tmx" ||
  { echo "tiled-extension-vs-script: the two extensions open the map differently" >&2; exit 1; }
for side in core script; do
  cmp -s "$tmp/$side-saved.kmap" "$tmp/big.kmap" ||
    { echo "tiled-extension-vs-script: the $side extension does not save the map's own bytes" >&2; exit 1; }
done

for ((run = 0; run < runs; run++)); do
  for direction in open save; do
    if ((run % 2 == 0)); then order=(core script); else order=(script core); fi
    for side in "${order[@]}"; do run_side "$side" "$direction" "$tmp/$side-$direction"; done
  done
done

median() {  # RECORD: the median seconds
  sort -n -k1,1 "$1" | awk '{ s[NR] = $1 } END { printf "%.2f", NR % 2 ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2 }'
}
peak() { awk '{ if ($2 > p) p = $2 } END { printf "%.0f", p / 1024 }' "$1"; }

echo "tiled: $(tiled --version 2>/dev/null | head -n 1)"
echo "map: 2048 x 2048 tiles, 4 tile layers; $runs runs per extension and direction, extensions alternating"
echo "load average before the runs: $load"
echo "bundle: compiled conversions $(stat -c %s "$tmp/core/tiled/extensions/kesp.js") bytes," \
  "script of $SCRIPT_COMMIT $(stat -c %s "$tmp/script/tiled/extensions/kesp.js") bytes"
for direction in open save; do
  core=$(median "$tmp/core-$direction") script=$(median "$tmp/script-$direction")
  echo "$direction: compiled conversions median $core s (peak $(peak "$tmp/core-$direction") MB)," \
    "script median $script s (peak $(peak "$tmp/script-$direction") MB)," \
    "ratio $(awk -v a="$core" -v b="$script" 'BEGIN { printf "%.2f", a / b }') (limit 1.50)"
done
