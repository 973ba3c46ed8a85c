#!/usr/bin/env bash
# Builds the Tiled extension, dist/tiled-extension/kesp.js, that a user copies into Tiled's
# extensions folder: kesp-map's conversions compiled to JavaScript (the tiled-core preset,
# over the libraries' sources fetched once) and the extension's script, bundled into one file
# by esbuild. esbuild is installed exactly as the lock file pins it (again only when the lock
# file changed since).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/fetch-library-sources.sh
cmake --preset tiled-core >/dev/null
cmake --build --preset tiled-core --target kesp_tiled_core
core=$PWD/build/tiled-core/tools/tiled-extension/core/kesp-core.mjs
cd tools/tiled-extension
stamp=node_modules/.installed-from-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
# The compiled code names its own location, which nothing in it uses where Tiled runs it.
./node_modules/.bin/esbuild src/main.mjs --bundle --format=iife --target=es2016 --minify --legal-comments=eof \
  --log-override:empty-import-meta=silent --alias:kesp-core="$core" --outfile=../../dist/tiled-extension/kesp.js
echo "built dist/tiled-extension/kesp.js"
