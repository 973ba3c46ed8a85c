#!/usr/bin/env bash
# clang-tidy's bug-prone checks (.clang-tidy) over the product's code as each build compiles
# it: every file of the 32-bit Linux build under src/, then the Windows build's own
# (src/platform/win32/) for the mingw-w64 target, with that compiler's headers. Both builds
# must be configured (their presets export the compile commands). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$PWD/src"

run-clang-tidy -quiet -p build/linux-test "$src/" > build/clang-tidy-linux.log 2>&1 ||
  { cat build/clang-tidy-linux.log; echo "clang-tidy: findings in the Linux build (above)" >&2; exit 1; }

mingw=(-extra-arg=--target=i686-w64-mingw32 -extra-arg=-nostdinc)
while read -r folder; do
  mingw+=("-extra-arg=-isystem$(realpath "$folder")")
done < <(i686-w64-mingw32-g++-posix -std=c++20 -v -E -x c++ - < /dev/null 2>&1 |
         sed -n '/#include <...> search starts/,/End of search list/p' | grep '^ /')
run-clang-tidy -quiet -p build/windows "${mingw[@]}" "$src/platform/win32/" > build/clang-tidy-windows.log 2>&1 ||
  { cat build/clang-tidy-windows.log; echo "clang-tidy: findings in the Windows build (above)" >&2; exit 1; }
echo "clang-tidy: no findings in src/ (Linux and Windows builds)"
