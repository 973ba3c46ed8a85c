#!/usr/bin/env bash
# Runs a Windows test executable under the machine's own Wine with a private prefix,
# quietly. The prefix uses Wine's null graphics driver: test programs create message boxes
# and dialogs that no one needs to see, with or without a display.
export WINEPREFIX="${KESP_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kesp-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || true
  wineserver -w
fi
exec wine "$@"
