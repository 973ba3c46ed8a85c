#!/usr/bin/env bash
# Installs everything the builds and tests need on a Debian machine. Safe to run again:
# it only asks apt for packages that are missing.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config python3
  g++-multilib
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  zlib1g-dev:i386 libz-mingw-w64-dev
  googletest libgtest-dev:i386 libbenchmark-dev:i386
  libstb-dev
  wine wine32:i386
  clang libclang-rt-14-dev
  zlib1g-dev libzstd-dev libjpeg62-turbo-dev libgtest-dev libbenchmark-dev libpugixml-dev libfast-float-dev nlohmann-json3-dev libcli11-dev tiled
  qemu-user-static
  qemu-system-x86 mmdebstrap e2fsprogs
  shellcheck clang-tidy
  fp-utils
  emscripten curl bzip2
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The Tiled extension's build runs on Node.js and npm: Debian's, unless the machine has them.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo_if_needed dpkg --add-architecture i386
fi
sudo_if_needed apt-get update -q
DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -q --no-install-recommends "${missing[@]}"
