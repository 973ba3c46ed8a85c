#!/usr/bin/env bash
# Installs what is missing and runs every test: the 32-bit Linux build with sanitizers,
# then the Windows build (Kesp.dll's tables, and the boundary tests under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-prerequisites.sh
./scripts/setup-i386-execution.sh

cmake --preset linux-test
cmake --build --preset linux-test
ctest --preset linux-test
./scripts/fuzz-map-reader.sh 60
./scripts/test-native.sh

cmake --preset windows
cmake --build --preset windows
if ./scripts/wine-works.sh; then
  ctest --preset windows
else
  echo "Wine cannot run 32-bit Windows programs on this machine: the Wine boundary tests are skipped."
  ctest --preset windows -LE wine
fi
