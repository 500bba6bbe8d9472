#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need, when missing:
# directly as root, otherwise through sudo. Tested on Debian 12 and 13; no
# name below carries a version that the release decides (a compiler's, a
# library's), so one list serves both.
#   --run-only  what scripts/run.sh needs
#   --web       what scripts/web.sh needs
#   --arm64     also the arm64 cross build (scripts/arm64.sh), on an x86-64
#   --debian13  also what the Debian 13 stage needs (scripts/debian13.sh)
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev unifont
  libmpfr-dev libgmp-dev
  xvfb xauth xdotool x11-apps netpbm tmux
  clang libclang-rt-dev
  dpkg-dev file python3
  nlohmann-json3-dev
  desktop-file-utils appstream
)
# Debian's package checker, for every package check (scripts/deb_check.sh).
packages+=(lintian)
# The page (scripts/web.sh) and its checks in a browser (scripts/web_test.sh).
# npm comes with some builds of nodejs; Debian's is a package of its own.
web_packages=(emscripten node-acorn chromium nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)
if [ "${1:-}" = "--web" ]; then
  packages=(g++ cmake make pkg-config unifont "${web_packages[@]}")
elif [ "${TARVENOX_WEB:-1}" != 0 ]; then
  packages+=("${web_packages[@]}")
fi
if [ "${1:-}" = "--run-only" ]; then
  packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev unifont nlohmann-json3-dev)
fi
# The arm64 cross build and its emulated tests (scripts/arm64.sh), on an
# x86-64 machine only; an arm64 machine builds natively with the lists above.
if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ] && { [ "${1:-}" = "--arm64" ] || [ "${TARVENOX_ARM64:-}" = 1 ]; }; then
  packages+=(
    g++-aarch64-linux-gnu qemu-user libfaketime libfaketime:arm64
    libsdl2-dev:arm64 libpng-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
    libmpfr-dev:arm64 libgmp-dev:arm64
  )
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    add_arm64=1
  fi
fi
# The Debian 13 stage bootstraps a system of its own and runs inside it.
if [ "${1:-}" = "--debian13" ]; then
  packages+=(mmdebstrap iproute2)
fi

# A release this was not tried on may still work; one whose package manager
# is not Debian's cannot use these names at all.
release=unknown
if [ -r /etc/os-release ]; then
  release=$(. /etc/os-release && echo "${ID:-unknown} ${VERSION_ID:-}")
fi
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: this system ($release) has no Debian package manager; install by hand the equivalents of:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
fi
case "$release" in
  "debian 12" | "debian 13") ;;
  *) echo "setup: tried on Debian 12 and 13, not on $release; going on with Debian's package names" >&2 ;;
esac

# The 32-bit machines, on an x86-64 machine only: --i386 (scripts/i386.sh,
# its programs run natively) and --armhf (scripts/armhf.sh, under qemu-user).
# Each is a multiarch architecture with its cross compiler; an i386 or armhf
# machine builds natively with the lists above.
foreign=""
if [ "$(dpkg --print-architecture)" = amd64 ]; then
  case "${1:-}" in
    --i386) foreign=i386 packages+=(g++-i686-linux-gnu) ;;
    --armhf) foreign=armhf packages+=(g++-arm-linux-gnueabihf qemu-user) ;;
  esac
fi
if [ -n "$foreign" ]; then
  packages+=(
    libfaketime "libfaketime:$foreign"
    "libsdl2-dev:$foreign" "libpng-dev:$foreign" "libgtest-dev:$foreign" "libgmock-dev:$foreign"
    "libbenchmark-dev:$foreign" "libmpfr-dev:$foreign" "libgmp-dev:$foreign"
  )
  if ! dpkg --print-foreign-architectures | grep -qx "$foreign"; then
    if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture "$foreign"; else sudo dpkg --add-architecture "$foreign"; fi
  fi
fi

if [ "${add_arm64:-}" = 1 ]; then
  if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture arm64; else sudo dpkg --add-architecture arm64; fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
# Names this release's lists do not have are named plainly, not left to apt.
unknown=()
for p in "${missing[@]}"; do
  candidate=$(apt-cache policy "$p" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then unknown+=("$p"); fi
done
if [ ${#unknown[@]} -gt 0 ]; then
  echo "setup: $release has no packages named: ${unknown[*]}" >&2
  echo "setup: install what provides them by hand (the build needs each), then run this again" >&2
  exit 1
fi
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
