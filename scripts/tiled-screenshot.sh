#!/usr/bin/env bash
# Takes a picture of today's Tiled (scripts/newer-tiled.sh) with a Kesp map open through the
# extension (dist/tiled-extension/kesp.js), as a game maker sees it: on a virtual screen of
# 1280 x 800 (Xvfb), with a configuration of its own, the value tileset shown when the map has
# one, after a click at each point X,Y given, in order (on a panel's close button, a layer), or
# a drag for X,Y:X2,Y2 (a panel's edge). The guide's screenshots are taken with it
# (docs/pictures/pictures.txt gives the points).
#   tiled-screenshot.sh PICTURE MAP [X,Y | X,Y:X2,Y2 ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 PICTURE MAP [X,Y | X,Y:X2,Y2 ...]" >&2; exit 2; }
picture=$(realpath -m "$1")
map=$(realpath "$2")
shift 2
for point in "$@"; do
  [[ $point =~ ^[0-9]+,[0-9]+(:[0-9]+,[0-9]+)?$ ]] || { echo "$point is neither X,Y nor X,Y:X2,Y2" >&2; exit 2; }
done
for tool in Xvfb xdotool import convert; do
  command -v "$tool" > /dev/null || { echo "$tool is missing: apt-get install xvfb xdotool imagemagick" >&2; exit 1; }
done
extension="$here/../dist/tiled-extension/kesp.js"
[ -f "$extension" ] || { echo "$extension is missing: run scripts/build.sh" >&2; exit 1; }

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
mkdir -p "$work/config/tiled/extensions" "$work/config/mapeditor.org" "$work/runtime"
chmod 700 "$work/runtime"
cp "$extension" "$work/config/tiled/extensions/kesp.js"
# No news or update checks: the picture shows the map, not a network error.
printf '[Install]\nDisplayNews=false\nCheckForUpdates=false\n' > "$work/config/mapeditor.org/tiled.conf"
# Once the map is open: the value tileset in the Tilesets view.
cat > "$work/config/tiled/extensions/zz-screenshot.js" << EOF
tiled.activeAssetChanged.connect(function (asset) {
  if (!asset || !asset.isTileMap) return;
  const values = asset.tilesets.find((t) => t.property('kesp.values') === true);
  if (values) tiled.mapEditor.tilesetsView.currentTileset = values;
});
EOF

# Xvfb takes a display no other server holds and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
(cd "$(dirname "$map")" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  exec "$here/newer-tiled.sh" "$map") > "$work/tiled.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --name "$(basename "$map")" | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1280 800
sleep 5  # Tiled lays out its panels and draws the map
for point in "$@"; do
  from=${point%:*}
  to=${point#*:}
  xdotool mousemove "${from%,*}" "${from#*,}" mousedown 1
  sleep 0.3
  xdotool mousemove "${to%,*}" "${to#*,}"
  sleep 0.3
  xdotool mouseup 1
  sleep 1
done
xdotool mousemove 1279 799  # no hover highlight
# 256 colours hold a screen of Tiled: a third of the bytes of a full-colour picture.
import -window root png:- | convert - -strip +dither -colors 256 "PNG8:$picture"
echo "took $picture"
