#!/usr/bin/env bash
# Installs what is missing and builds the product, dist/Kesp.dll (with its debug information
# in dist/Kesp.dll.debug), and reports its size: by section, import and biggest contributor.
# The map tool goes beside it, dist/kesp-map, the Tiled extension, dist/tiled-extension/, and
# the help file, dist/Help/Kesp.chm.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-prerequisites.sh
# The help file's generator is a 32-bit program.
./scripts/setup-i386-execution.sh
cmake --preset windows-product
cmake --build --preset windows-product
cmake --preset linux-tools
cmake --build --preset linux-tools
mkdir -p dist
cp build/windows-product/bin/Kesp.dll build/windows-product/bin/Kesp.dll.debug dist/
cp build/linux-tools/tools/kesp-map/kesp-map dist/kesp-map
./scripts/build-tiled-extension.sh
./scripts/build-help.sh
echo "built dist/Kesp.dll, dist/kesp-map, dist/tiled-extension/kesp.js and the help file"
python3 scripts/dll-size-report.py --objdump i686-w64-mingw32-objdump --dll dist/Kesp.dll \
  --map build/windows-product/Kesp.map
