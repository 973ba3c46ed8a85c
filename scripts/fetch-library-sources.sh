#!/usr/bin/env bash
# Fetches, once, the sources of the C libraries that the map core and kesp-map link, for their
# JavaScript build (emscripten has no Debian packages of its own): Debian's own sources of the
# very versions the native builds link, from Debian's archive, each checked against the
# checksum Debian publishes for it, and unpacked into FOLDER/NAME (FOLDER is
# build/third-party by default). zlib's sources compress to the same bytes natively and in
# JavaScript, so that the Tiled extension writes the files the native tools write.
#   fetch-library-sources.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
dest="${1:-build/third-party}"
archive_root=http://deb.debian.org/debian/pool/main
# name, archive path under Debian's pool, its SHA-256, the folder it unpacks to
libraries=(
  "zlib z/zlib/zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1 zlib-1.2.13.dfsg"
  "pugixml p/pugixml/pugixml_1.13.orig.tar.gz 5c5ad5d7caeb791420408042a7d88c2c6180781bf218feca259fd9d840a888e1 pugixml-1.13"
  "zstd libz/libzstd/libzstd_1.5.4+dfsg2.orig.tar.xz 8cf4bbb65e77ec348d052c8d6230eba66d435bddf64c8b5be2fcb16880c19953 zstd-1.5.4"
  "jpeg libj/libjpeg-turbo/libjpeg-turbo_2.1.5.orig.tar.gz 254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c libjpeg-turbo-2.1.5"
)
work=$(mktemp -d "${TMPDIR:-/tmp}/kesp-sources.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"
for library in "${libraries[@]}"; do
  read -r name path sha256 unpacked <<<"$library"
  [ -d "$dest/$name" ] && continue
  archive="$work/${path##*/}"
  curl --fail --silent --show-error --retry 3 --location "$archive_root/$path" -o "$archive"
  echo "$sha256  $archive" | sha256sum --check --quiet
  tar -xf "$archive" -C "$work"
  mv "$work/$unpacked" "$dest/$name"
done
