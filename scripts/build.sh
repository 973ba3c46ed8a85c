#!/usr/bin/env bash
# Installs what is missing and builds the product: dist/Kesp.dll.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-prerequisites.sh
cmake --preset windows-product
cmake --build --preset windows-product
mkdir -p dist
cp build/windows-product/bin/Kesp.dll dist/Kesp.dll
echo "built dist/Kesp.dll"
