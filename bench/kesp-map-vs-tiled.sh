#!/usr/bin/env bash
# Times kesp-map against Tiled on one large map, whole processes each (start-up, reading,
# converting, writing), so that a user's choice between the two tools has figures behind it.
# The map is bench/make-large-map.py's: 2048 x 2048 tiles in 4 tile layers, base64 + zlib,
# with a small tileset image. Each pair of commands runs RUNS times, the two sides taking turns to go
# first; one untimed round before warms the page cache and checks that every command works.
# Reported per pair: minimum and median wall time, peak resident memory, and the ratio
# kesp-map / Tiled of the medians; then the sizes of both tools' TMX output with the same
# encoding. The figures count only where the machine runs both programs natively: under an
# emulator (qemu user mode, a guest without acceleration) each side slows by its own factor.
#
#   bench/kesp-map-vs-tiled.sh [RUNS]   runs per pair (default 5)
#
# kesp-map is the release build of the linux-tools preset, the one scripts/build.sh ships
# (built when missing); KESP_MAP names another binary. Needs tiled, python3 and GNU time.
set -euo pipefail
[ -z "${KESP_MAP:-}" ] || KESP_MAP=$(realpath -m "$KESP_MAP")  # named from the caller's folder
cd "$(dirname "$0")/.."
runs="${1:-5}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bench/kesp-map-vs-tiled.sh [RUNS]" >&2; exit 2; }

tool="${KESP_MAP:-$PWD/build/linux-tools/tools/kesp-map/kesp-map}"
if [ -z "${KESP_MAP:-}" ]; then
  cmake --preset linux-tools >/dev/null
  cmake --build --preset linux-tools --target kesp-map >/dev/null
fi
[ -x "$tool" ] || { echo "kesp-map-vs-tiled: no kesp-map at $tool" >&2; exit 1; }
for needed in tiled python3 /usr/bin/time; do
  command -v "$needed" >/dev/null || { echo "kesp-map-vs-tiled: $needed is missing" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Tiled runs without a display and keeps its runtime folder in the temporary one.
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

bench/make-large-map.py "$tmp"

# The pairs: a label, then kesp-map's command and Tiled's. Both sides write tile data as
# base64 + zlib (Tiled keeps the input's encoding; kesp-map is told to). Tiled has no
# command that only reads a map, so its whole read and JSON export stands in for it.
labels=("convert tmx->kmap" "convert kmap->tmx" "convert kmap->json" "info" "check")
nearest="(Tiled's nearest: a whole read, --export-map json)"
pair_command() {  # PAIR SIDE: sets the array `command`
  local t="$tmp"
  case "$1:$2" in
    0:kesp) command=("$tool" convert "$t/big.tmx" "$t/timed.kmap") ;;
    0:tiled) command=(tiled --export-map json "$t/big.tmx" "$t/x.json") ;;
    1:kesp) command=("$tool" convert --encoding zlib "$t/big.kmap" "$t/back.tmx") ;;
    1:tiled) command=(tiled --export-map tmx "$t/big.tmx" "$t/x.tmx") ;;
    2:kesp) command=("$tool" convert --encoding zlib "$t/big.kmap" "$t/back.tmj") ;;
    2:tiled) command=(tiled --export-map json "$t/big.tmx" "$t/y.json") ;;
    3:kesp) command=("$tool" info "$t/big.kmap") ;;
    4:kesp) command=("$tool" check "$t/big.kmap") ;;
    3:tiled | 4:tiled) command=(tiled --export-map json "$t/big.tmx" "$t/z.json") ;;
  esac
}

# Runs one side of a pair, appending "seconds kilobytes" to its record when RECORD is given.
run_side() {  # PAIR SIDE [RECORD]
  local command=()
  pair_command "$1" "$2"
  if ! /usr/bin/time -f "%e %M" -o "$tmp/time" "${command[@]}" >"$tmp/stdout" 2>"$tmp/stderr"; then
    echo "kesp-map-vs-tiled: failed: ${command[*]}" >&2
    cat "$tmp/stderr" >&2
    exit 1
  fi
  [ $# -lt 3 ] || tail -n 1 "$tmp/time" >>"$3"
}

load=$(cut -d ' ' -f 1 /proc/loadavg)
# The untimed round; its kesp-map Kesp file is the input of the other pairs.
"$tool" convert "$tmp/big.tmx" "$tmp/big.kmap" 2>"$tmp/stderr" ||
  { cat "$tmp/stderr" >&2; echo "kesp-map-vs-tiled: kesp-map cannot convert the map" >&2; exit 1; }
for pair in "${!labels[@]}"; do
  run_side "$pair" kesp
  run_side "$pair" tiled
done
# A figure counts only for a whole conversion: kesp-map's TMX must hold the input's tiles.
python3 - "$tmp/big.tmx" "$tmp/back.tmx" <<'EOF'
import base64, re, sys, zlib
def layers(path):
    text = open(path).read()
    return [zlib.decompress(base64.b64decode(data)) for data in
            re.findall(r'<data encoding="base64" compression="zlib">\s*([A-Za-z0-9+/=]+)\s*</data>', text)]
source, back = layers(sys.argv[1]), layers(sys.argv[2])
if len(source) != 4 or source != back:
    sys.exit("kesp-map-vs-tiled: kesp-map's TMX does not hold the tiles of the map it was made from")
EOF

for ((run = 0; run < runs; run++)); do
  for pair in "${!labels[@]}"; do
    if ((run % 2 == 0)); then
      run_side "$pair" kesp "$tmp/kesp-$pair"
      run_side "$pair" tiled "$tmp/tiled-$pair"
    else
      run_side "$pair" tiled "$tmp/tiled-$pair"
      run_side "$pair" kesp "$tmp/kesp-$pair"
    fi
  done
done

# "minimum median peak-MB" of a record: seconds in column 1, kilobytes in column 2.
summary() {  # RECORD
  sort -n -k1,1 "$1" | awk '{ s[NR] = $1; if ($2 > peak) peak = $2 }
    END { m = NR % 2 ? s[(NR + 1) / 2] : (s[NR / 2] + s[NR / 2 + 1]) / 2
          printf "%.2f %.2f %.0f\n", s[1], m, peak / 1024 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }

echo "kesp-map: $tool"
# A test build (linux-native) carries AddressSanitizer and runs several times slower: say so
# beside figures that would otherwise read as the tool's own.
if grep -q __asan_init "$tool"; then
  echo "  (a sanitizer build: its figures are not the tool's)"
fi
echo "tiled: $(tiled --version 2>/dev/null | head -n 1)"
echo "map: 2048 x 2048 tiles, 4 tile layers, base64 + zlib, $(stat -c %s "$tmp/big.tmx") bytes of TMX;" \
  "$runs runs per pair, sides alternating"
echo "load average before the runs: $load (other work on the machine widens the spread)"
echo
printf "%-20s %10s %10s %9s %10s %10s %9s %7s\n" comparison "kesp min" "median" "peak MB" \
  "Tiled min" "median" "peak MB" ratio
lines=()
for pair in "${!labels[@]}"; do
  read -r kmin kmed kpeak < <(summary "$tmp/kesp-$pair")
  read -r tmin tmed tpeak < <(summary "$tmp/tiled-$pair")
  r=$(ratio "$kmed" "$tmed")
  label="${labels[$pair]}"
  printf "%-20s %10s %10s %9s %10s %10s %9s %7s\n" "$label" "$kmin" "$kmed" "$kpeak" "$tmin" "$tmed" "$tpeak" "$r"
  note=""
  ((pair < 3)) || note=" $nearest"
  lines+=("$label: kesp-map median $kmed s, Tiled median $tmed s, ratio $r (min $kmin/$tmin), peak $kpeak MB / $tpeak MB$note")
done
echo
printf "%s\n" "${lines[@]}"

kesp_tmx=$(stat -c %s "$tmp/back.tmx")
tiled_tmx=$(stat -c %s "$tmp/x.tmx")
echo
echo "TMX size, base64 + zlib both: kesp-map $kesp_tmx bytes, Tiled $tiled_tmx bytes," \
  "ratio $(ratio "$kesp_tmx" "$tiled_tmx")"
echo "JSON size, base64 + zlib both: kesp-map $(stat -c %s "$tmp/back.tmj") bytes," \
  "Tiled $(stat -c %s "$tmp/y.json") bytes; Kesp map file: $(stat -c %s "$tmp/big.kmap") bytes"
