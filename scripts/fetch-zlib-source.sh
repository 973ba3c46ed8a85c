#!/usr/bin/env bash
# Fetches zlib's sources, once, for the map core compiled to JavaScript: Debian's own source
# of the zlib the native builds link (1.2.13), from Debian's archive, checked against the
# checksum Debian publishes for it, and unpacked into FOLDER/zlib (build/third-party/zlib by
# default).
# The same sources compress to the same bytes, so the Tiled extension writes the files the
# native tools write.
#   fetch-zlib-source.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
dest="${1:-build/third-party}"
[ -f "$dest/zlib/deflate.c" ] && exit 0
archive=zlib_1.2.13.dfsg.orig.tar.bz2
sha256=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
work=$(mktemp -d "${TMPDIR:-/tmp}/kesp-zlib.XXXXXX")
trap 'rm -rf "$work"' EXIT
curl --fail --silent --show-error --retry 3 --location \
  "http://deb.debian.org/debian/pool/main/z/zlib/$archive" -o "$work/$archive"
echo "$sha256  $work/$archive" | sha256sum --check --quiet
tar -xjf "$work/$archive" -C "$work"
mkdir -p "$dest"
rm -rf "${dest:?}/zlib"
mv "$work/zlib-1.2.13.dfsg" "$dest/zlib"
