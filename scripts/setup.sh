#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing:
# directly as root, otherwise through sudo.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev unifont
  libmpfr-dev libgmp-dev
  xvfb xauth xdotool x11-apps netpbm tmux
  clang libclang-rt-14-dev
  dpkg-dev file python3
  nlohmann-json3-dev
  desktop-file-utils appstream
)
if [ "${1:-}" = "--run-only" ]; then
  packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev unifont nlohmann-json3-dev)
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
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
