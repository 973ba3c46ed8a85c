#!/usr/bin/env bash
# Runs Debian 13's Tiled (scripts/newer-tiled-root.sh makes its root) with the given
# arguments, as `tiled` would run: on this machine's files, with this machine's /etc and
# home, only /usr (and the library cache that belongs to it) taken from the Debian 13 root, in
# a mount namespace of Tiled's own. Tiled is a 64-bit program: this works on machines with
# and without 32-bit support alike.
#   newer-tiled.sh TILED-ARGUMENTS...
set -euo pipefail
root=$("$(dirname "$0")/newer-tiled-root.sh" --cached)
# shellcheck disable=SC2016 # the inner shell expands its own arguments
exec unshare -rm sh -c 'mount --bind "$1/etc/ld.so.cache" /etc/ld.so.cache && mount --rbind "$1/usr" /usr && shift &&
  exec tiled "$@"' newer-tiled "$root" "$@"
