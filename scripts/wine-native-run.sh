#!/usr/bin/env bash
# Runs a Windows test executable under Wine with a private prefix, quietly.
export WINEPREFIX="${KESP_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/kesp-wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 || true
fi
exec wine "$@"
