#!/usr/bin/env bash
# The native build: the map core's unit tests with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, kesp-map's tests (Tiled's own tools among them), the Tiled extension's
# tests (in Tiled, against kesp-map, and under node), the map core compiled to JavaScript with
# its unit tests under node, and bounded native fuzz runs of the map reader and kesp-map's
# Tiled readers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-tiled-extension.sh
cmake --preset linux-native
cmake --build --preset linux-native
ctest --preset linux-native
./scripts/fetch-zlib-source.sh
cmake --preset tiled-core
cmake --build --preset tiled-core
ctest --preset tiled-core
./scripts/fuzz-native.sh reader 60
./scripts/fuzz-native.sh tiled 30
