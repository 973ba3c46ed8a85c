#!/usr/bin/env bash
# The native build: the map core's unit tests with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, kesp-map's tests (Tiled's own tools among them), the Tiled extension's
# tests (in Tiled, against kesp-map), the map core, kesp-map and the extension's conversions
# compiled to JavaScript (the core's unit tests, the extension's path rules, and kesp-map's
# tests running the JavaScript tool, under node, and a differential run of the two tools on
# random maps), and bounded native fuzz runs of the map reader and kesp-map's Tiled readers.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-tiled-extension.sh
cmake --preset linux-native
cmake --build --preset linux-native
ctest --preset linux-native
cmake --preset tiled-core
cmake --build --preset tiled-core
ctest --preset tiled-core
# kesp-map's tests again, each run of the tool made by kesp-map compiled to JavaScript, on node.
KESP_MAP_COMMAND="node $PWD/build/tiled-core/tools/kesp-map/kesp-map.js" ASAN_OPTIONS=detect_leaks=1 \
  ./build/linux-native/tests/tools/kesp_map_tests --gtest_brief=1
# The same random maps through both builds of kesp-map: the same files and messages.
ASAN_OPTIONS=detect_leaks=1 ./build/linux-native/tests/tools/kesp_map_differential \
  "node $PWD/build/tiled-core/tools/kesp-map/kesp-map.js"
./scripts/fuzz-native.sh reader 60
./scripts/fuzz-native.sh tiled 30
