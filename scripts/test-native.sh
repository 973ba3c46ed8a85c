#!/usr/bin/env bash
# The native build: the map core's unit tests with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, kesp-map's tests (Tiled's own tools among them), the Tiled extension's
# tests (in Tiled, against kesp-map, and under node), and a bounded native
# fuzz run of the map reader.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-tiled-extension.sh
cmake --preset linux-native
cmake --build --preset linux-native
ctest --preset linux-native
./scripts/fuzz-native.sh reader 60
./scripts/fuzz-native.sh tiled 30
