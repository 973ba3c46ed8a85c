#!/usr/bin/env bash
# Makes, once, a Debian 13 root that holds Debian 13's Tiled (1.11), for the Tiled
# extension's tests in today's Tiled beside Debian 12's 1.8, and prints its folder. It comes
# from the same Debian registry as everything else (mmdebstrap, as the Wine guest does), and
# is cached like the guest: in a folder named by a hash of this script and of the suite's
# version, so that a new Debian 13 point release makes a new root. Progress goes to
# stderr; stdout is only the folder. scripts/newer-tiled.sh runs Tiled from it.
#   newer-tiled-root.sh            makes the root when Debian has a newer one, and names it
#   newer-tiled-root.sh --cached   names the root made last, asking nothing of the network
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
readonly suite=trixie mirror=http://deb.debian.org/debian
cache_root="${KESP_NEWER_TILED_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kesp-newer-tiled}"

log() { echo "newer-tiled-root: $*" >&2; }
die() { log "$*"; exit 1; }

for tool in mmdebstrap curl flock sha256sum; do
  command -v "$tool" > /dev/null || die "$tool is missing: run scripts/install-prerequisites.sh"
done
cached() {
  local made
  for made in "$cache_root"/*/usr/bin/tiled; do
    [ -x "$made" ] && { echo "${made%/usr/bin/tiled}"; return 0; }
  done
  return 1
}
if [ "${1:-}" = --cached ]; then
  cached || die "no root is made yet: run scripts/newer-tiled-root.sh"
  exit 0
fi
# Without the registry, the root made last serves.
if ! release=$(curl --fail --silent --show-error --retry 3 "$mirror/dists/$suite/Release" | grep '^Version:'); then
  cached && { log "cannot reach $mirror: the root made last serves"; exit 0; }
  die "cannot reach $mirror for Debian's $suite"
fi
key=$({ cat "$here/newer-tiled-root.sh"; echo "$release"; } | sha256sum | cut -c1-16)
dest="$cache_root/$key"
if [ -x "$dest/usr/bin/tiled" ]; then
  echo "$dest"
  exit 0
fi

[ "$(id -u)" -eq 0 ] || die "making the root needs root (mmdebstrap --mode=root)"
mkdir -p "$cache_root"
# One build at a time; a second caller waits and then finds the root made.
exec 9> "$cache_root/.lock"
flock 9
if [ -x "$dest/usr/bin/tiled" ]; then
  echo "$dest"
  exit 0
fi
build=$(mktemp -d "$cache_root/.build-$key.XXXXXX")
chmod 755 "$build"  # apt's download user must reach the lists inside
trap 'rm -rf --one-file-system "$build"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
log "installing Debian $suite's Tiled into $dest (a few minutes)"
mmdebstrap --mode=root --variant=apt --include=tiled "$suite" "$build/root" "deb $mirror $suite main" >&2 ||
  die "mmdebstrap failed"
# Older roots go: only the newest is kept.
for old in "$cache_root"/*; do
  [ "$old" = "$dest" ] || rm -rf --one-file-system "$old"
done
mv "$build/root" "$dest"
echo "$dest"
