#!/usr/bin/env bash
# Builds the Tiled extension: installs its npm packages exactly as the lock file pins them
# (again only when the lock file changed), then bundles it with them into one script,
# dist/tiled-extension/kesp.js, that a user copies into Tiled's extensions folder.
set -euo pipefail
cd "$(dirname "$0")/../tools/tiled-extension"
installed=node_modules/.package-lock.json
if [ ! -f "$installed" ] || ! cmp -s <(sed -n '/"packages"/,$p' package-lock.json) <(sed -n '/"packages"/,$p' "$installed"); then
  npm ci --no-audit --no-fund
fi
npm run --silent build
echo "built dist/tiled-extension/kesp.js"
