#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project on a clean Debian 13 system, from this Debian 12 (or any
# Debian) machine: bootstraps the system with mmdebstrap, copies the tree
# in, runs the project's own setup script there, then builds everything
# with warnings as errors (g++ and, for the fuzz targets, clang), runs the
# whole suite and builds the package.
#   TARVENOX_DEBIAN13_CACHE  folder for the set-up system as a tarball,
#                            keyed on the package lists (default
#                            /var/cache/tarvenox-debian13; empty: none)
#   TARVENOX_DEBIAN13_FULL=1 inside, the whole test command with every
#                            stage instead (sanitizers, fuzz, page, arm64)
# Needs root (mmdebstrap's root mode and the mounts); runs itself through
# sudo otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "debian13: needs root or sudo" >&2; exit 1; }
  exec sudo --preserve-env=TARVENOX_DEBIAN13_CACHE,TARVENOX_DEBIAN13_FULL,JOBS bash "$0" "$@"
fi
bash scripts/setup.sh --debian13
jobs=${JOBS:-$(nproc)}
cache=${TARVENOX_DEBIAN13_CACHE-/var/cache/tarvenox-debian13}

step() { printf '\n=== debian 13: %s (at %ds) ===\n' "$*" "$SECONDS"; }

root=$(mktemp -d /var/tmp/tarvenox-debian13.XXXXXX)
mounted=()
# Every way out unmounts what was mounted, newest first, and removes the
# system only once nothing is mounted in it: a bound /dev still in place
# would take the host's own with it.
cleanUp() {
  local i process
  # What is still running in the system (a test's X server, say) holds its
  # mounts busy.
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ] && kill -KILL "${process#/proc/}" 2>/dev/null
  done
  sleep 0.2
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  if grep -q " $root[/ ]" /proc/mounts; then
    echo "debian13: still mounted under $root; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$root"
}
trap cleanUp EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mountInto() { # mountInto TARGET mount-arguments...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

# The key: the setup script (every package list is in it) and the release.
key=$(cat scripts/setup.sh | sha256sum | cut -c1-16)
tarball=${cache:+$cache/trixie-$key.tar}
if [ -n "$tarball" ] && [ -s "$tarball" ]; then
  step "system from $tarball"
  tar -C "$root" -xf "$tarball"
else
  step "bootstrap"
  mmdebstrap --variant=apt --quiet trixie "$root"
fi
grep -q '^VERSION_ID="13"' "$root/etc/os-release" || { echo "debian13: the system is not Debian 13" >&2; exit 1; }

mountInto /proc -t proc proc
mountInto /dev --bind /dev
mountInto /dev/pts --bind /dev/pts
mountInto /dev/shm --bind /dev/shm
mountInto /sys -t sysfs sysfs
cp /etc/resolv.conf "$root/etc/resolv.conf"
# This machine's own certificate authorities (a site's proxy among them)
# come along, so the system inside reaches what this one reaches.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
bundle=/etc/ssl/certs/ca-certificates.crt
[ -s "$bundle" ] && mkdir -p "$root/etc/ssl/certs" && cp "$bundle" "$root$bundle"

# The tree as git knows it (tracked and untracked, not ignored): no build
# folder of this machine's comes along.
src=/root/tarvenox
mkdir -p "$root$src"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -C "$root$src" -xf -

# The tests run in a network namespace of their own (only loopback): X
# servers listen on abstract sockets, which a chroot shares with this
# machine, so a display started inside could otherwise be one of this
# machine's, and ports would meet this machine's too.
chrootCommand=(chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
  DEBIAN_FRONTEND=noninteractive CI="${CI:-}" JOBS="$jobs" TERM="${TERM:-xterm}"
  ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$bundle})
inside() { "${chrootCommand[@]}" "$@"; }
isolated() { unshare --net sh -c 'ip link set lo up && exec "$@"' sh "${chrootCommand[@]}" "$@"; }

step "setup script"
if [ "${TARVENOX_DEBIAN13_FULL:-}" = 1 ]; then
  # Everything the whole test command installs or fetches, while the
  # network is there.
  inside bash -c "cd $src && TARVENOX_ARM64=1 bash scripts/setup.sh && bash scripts/setup.sh --i386 &&
    bash scripts/setup.sh --armhf && (cd tests/web && npm ci --no-audit --no-fund --silent)"
else
  inside bash -c "cd $src && TARVENOX_WEB=0 bash scripts/setup.sh"
fi
if [ -n "$tarball" ] && [ ! -s "$tarball" ]; then
  # Kept without the tree, the mounts' contents or the package downloads;
  # only a convenience, so a full disk leaves no cache rather than a failure.
  inside apt-get clean
  mkdir -p "$cache" && rm -f "$cache"/trixie-*.tar
  free=$(df -Pk "$cache" | awk 'NR == 2 { print $4 }')
  if [ "${free:-0}" -gt $((4 * 1024 * 1024)) ] &&
    tar -C "$root" --one-file-system --exclude=./root/tarvenox --exclude=./proc --exclude=./dev --exclude=./sys \
      -cf "$tarball.part" .; then
    mv "$tarball.part" "$tarball"
  else
    rm -f "$tarball.part"
    echo "debian13: no cache kept (less than 4 GB free in $cache, or the copy failed)"
  fi
fi

if [ "${TARVENOX_DEBIAN13_FULL:-}" = 1 ]; then
  step "the whole test command"
  isolated bash -c "cd $src && TARVENOX_DEBIAN13=0 bash scripts/test.sh"
  exit 0
fi

step "build, warnings as errors"
isolated bash -c "cd $src && cmake -S . -B build -Werror=dev -Werror=deprecated -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVENOX_WERROR=ON >/dev/null && cmake --build build -j $jobs"
step "fuzz targets (clang), warnings as errors"
isolated bash -c "cd $src && CXX=clang++ CC=clang cmake -S . -B build-fuzz -Werror=dev -Werror=deprecated \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_FUZZ=ON -DTARVENOX_TESTS=OFF -DTARVENOX_BENCH=OFF \
  -DTARVENOX_WERROR=ON >/dev/null && cmake --build build-fuzz -j $jobs"
step "tests"
isolated bash -c "cd $src && ctest --test-dir build --output-on-failure -j $jobs"
step "package"
inside bash -c "cd $src && bash scripts/package_check.sh build"
step "passed"
