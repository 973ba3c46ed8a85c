#!/usr/bin/env bash
# Succeeds when Wine can run a 32-bit Windows console program here. Wine needs the kernel
# to run 32-bit code itself: where 32-bit programs only run through qemu's emulator
# (scripts/setup-i386-execution.sh registered it), Wine cannot start, so don't try.
set -u
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'int main(void){return 7;}\n' > "$dir/probe.c"
i686-w64-mingw32-gcc-posix "$dir/probe.c" -o "$dir/probe.exe" || exit 1
timeout -k 10 300 "$(dirname "$0")/wine-native-run.sh" "$dir/probe.exe" </dev/null >/dev/null 2>&1
status=$?
wineserver -k >/dev/null 2>&1 || true
[ "$status" -eq 7 ]
