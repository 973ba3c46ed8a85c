#!/usr/bin/env bash
# Mounts (or unmounts) a 256 KiB tmpfs at the folder given, for the tests that save a map
# onto a full disk (the Linux build's, and the Windows build's under the machine's own Wine).
# Mounting needs root; without it, or where mounting is refused, this says so and succeeds,
# and that test skips. A mounted disk holds the file "mounted".
set -uo pipefail
action="$1"
folder="$2"
case "$action" in
  mount)
    mkdir -p "$folder"
    if mountpoint -q "$folder"; then umount "$folder"; fi
    if [ "$(id -u)" -ne 0 ]; then
      echo "small disk: not root, so no tmpfs at $folder: the full-disk save test skips"
    elif mount -t tmpfs -o size=256k tmpfs "$folder" 2>/dev/null; then
      touch "$folder/mounted"
      echo "small disk: 256 KiB tmpfs at $folder"
    else
      echo "small disk: mounting a tmpfs at $folder was refused: the full-disk save test skips"
    fi
    ;;
  unmount)
    if mountpoint -q "$folder"; then umount "$folder"; fi
    ;;
esac
exit 0
