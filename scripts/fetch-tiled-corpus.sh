#!/usr/bin/env bash
# Fetches real Tiled maps for the drawing comparisons into FOLDER (once; later runs find them
# there): the maps of a Debian game, mrrescue, which ships them in its .love archive (a zip).
# `fetch-tiled-corpus.sh FOLDER`
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
dest=$1
[ -d "$dest/mrrescue/maps" ] && exit 0
work=$(mktemp -d "${TMPDIR:-/tmp}/kesp-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt-get download needs the package lists; a machine without them gets them first.
if ! (cd "$work" && apt-get download -q mrrescue > /dev/null 2>&1); then
  if [ "$(id -u)" -eq 0 ]; then apt-get update -q > /dev/null; else sudo apt-get update -q > /dev/null; fi
  (cd "$work" && apt-get download -q mrrescue > /dev/null)
fi
dpkg-deb -x "$work"/mrrescue_*.deb "$work/package"
mkdir -p "$work/mrrescue"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$(find "$work/package" -name '*.love' | head -n 1)" "$work/mrrescue"
[ -d "$work/mrrescue/maps" ] || { echo "$0: the game's archive holds no maps folder" >&2; exit 1; }
mkdir -p "$dest"
rm -rf "$dest/mrrescue"
mv "$work/mrrescue" "$dest/mrrescue"
