#!/usr/bin/env bash
# Succeeds when Wine runs a 32-bit Windows console program here within a minute.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'int main(void){return 7;}\n' > "$dir/probe.c"
i686-w64-mingw32-gcc-posix "$dir/probe.c" -o "$dir/probe.exe" || exit 1
timeout 60 "$(dirname "$0")/wine-run.sh" "$dir/probe.exe" >/dev/null 2>&1
status=$?
wineserver -k >/dev/null 2>&1 || true
[ "$status" -eq 7 ]
