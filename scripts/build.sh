#!/usr/bin/env bash
# Installs what is missing and builds the product, dist/Kesp.dll, and the map tool beside
# it, dist/kesp-map.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-prerequisites.sh
cmake --preset windows-product
cmake --build --preset windows-product
cmake --preset linux-tools
cmake --build --preset linux-tools
mkdir -p dist
cp build/windows-product/bin/Kesp.dll dist/Kesp.dll
cp build/linux-tools/tools/kesp-map/kesp-map dist/kesp-map
echo "built dist/Kesp.dll and dist/kesp-map"
