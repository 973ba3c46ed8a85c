#!/usr/bin/env bash
# Installs what is missing and runs every test: the help file, the 32-bit Linux build with
# sanitizers, the native build of the map core and kesp-map, then the Windows build
# (Kesp.dll's tables, and every Windows test against Kesp.dll under Wine). Wine runs
# natively where the kernel runs 32-bit code and inside an emulated guest otherwise; a
# machine where neither works fails the run instead of skipping Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-prerequisites.sh
./scripts/setup-i386-execution.sh
# Every script the builds and tests run, sourced ones followed.
shellcheck -x -P scripts scripts/*.sh bench/*.sh .ci/run
echo "shellcheck: no findings in scripts/, bench/ and .ci/run"

# The help file first: the linux-test build's docs tests read dist/Help/Kesp.chm.
./scripts/build-help.sh
cmake --preset linux-test
cmake --build --preset linux-test
ctest --preset linux-test
./scripts/fuzz-map-reader.sh 60
./scripts/fuzz-inputs.sh 30
./scripts/test-native.sh

cmake --preset windows
cmake --build --preset windows
./scripts/clang-tidy.sh
if ./scripts/wine-works.sh; then
  export KESP_WINE=native
  echo "Windows tests: the machine's own Wine"
else
  echo "Windows tests: this kernel runs no 32-bit code, so Wine runs inside the emulated guest"
  if ! ./scripts/wine-guest-image.sh; then
    echo "Windows tests cannot run: neither this machine's Wine nor the emulated guest works (see above)." >&2
    exit 1
  fi
  export KESP_WINE=guest
  # Below ctest's own limit, so that a stuck guest says so itself.
  export KESP_GUEST_TIMEOUT=1500
fi
# Verbose: the log shows each Windows test program's own count of passed tests.
ctest --preset windows --verbose
