#!/usr/bin/env bash
# Runs a Windows program under Wine: the machine's own Wine where its kernel runs 32-bit
# code, otherwise Wine inside the emulated guest (scripts/wine-guest-run.sh). The test
# command decides once and says so in KESP_WINE (native or guest).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mode="${KESP_WINE:-}"
if [ -z "$mode" ]; then
  if "$here/wine-works.sh"; then mode=native; else mode=guest; fi
fi
case "$mode" in
  guest) exec "$here/wine-guest-run.sh" "$@" ;;
  native) exec "$here/wine-native-run.sh" "$@" ;;
  *) echo "wine-run: KESP_WINE must be native or guest, not '$mode'" >&2; exit 2 ;;
esac
