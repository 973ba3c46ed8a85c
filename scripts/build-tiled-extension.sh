#!/usr/bin/env bash
# Builds the Tiled extension: installs its npm packages exactly as the lock file pins them
# (again only when the lock file changed since), then bundles it with them into one script,
# dist/tiled-extension/kesp.js, that a user copies into Tiled's extensions folder.
set -euo pipefail
cd "$(dirname "$0")/../tools/tiled-extension"
stamp=node_modules/.installed-from-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
npm run --silent build
echo "built dist/tiled-extension/kesp.js"
