#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for riscv64 or s390x (big-endian) Linux, built and tested on
# this x86-64 machine inside a Debian system made with mmdebstrap: amd64,
# with the target as a second (multiarch) architecture, its cross compiler,
# its libraries and qemu-user. Debian 12 has no riscv64 libraries, so
# riscv64 is built on Debian 13; s390x on Debian 12, as the package archive
# reached here lacks some of Debian 13's s390x packages (TARVENOX_RELEASE
# chooses another release).
#   bash scripts/cross.sh riscv64|s390x      (as root: mmdebstrap, chroot)
# Inside the system, from a copy of this work tree:
#   1. the x86-64 program and the x87's test vectors (amd64 build)
#   2. the cross build (cmake/toolchains/TRIPLET.cmake) and its tests under
#      qemu-user (those labelled "host" left out, as for arm64)
#   3. the captures of the program under qemu against the x86-64 NO87
#      program's, byte for byte, clock frozen; the report names the
#      software unit
#   4. the Debian package, checked outside
# TARVENOX_SYSTEM=DIR keeps the Debian system in DIR for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?which processor: riscv64 or s390x}
case "$arch" in
  riscv64) triplet=riscv64-linux-gnu qemu=qemu-riscv64 filetype='UCB RISC-V' release=trixie ;;
  s390x) triplet=s390x-linux-gnu qemu=qemu-s390x filetype='IBM S/390' release=bookworm ;;
  *) echo "cross: no such processor: $arch" >&2; exit 2 ;;
esac
release=${TARVENOX_RELEASE:-$release}
source scripts/cross_checks.sh
jobs=${JOBS:-$(nproc)}
step() { printf '\n=== %s: %s (at %ds) ===\n' "$arch" "$*" "$SECONDS"; }

# Inside the Debian system: everything compared is built from the same
# release's packages (its font draws the glyphs, its zlib packs the PNGs).
if [ "${2:-}" = --inside ]; then
  host=build-host
  cross=build-$arch
  step "x86-64 program and x87 vectors"
  cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_TESTS=OFF -DTARVENOX_BENCH=OFF >/dev/null
  cmake --build "$host" -j "$jobs" --target tarvenox x87_vectors
  mkdir -p /vectors
  "$host/x87_vectors" /vectors
  step "cross build"
  cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake -DTARVENOX_X87_VECTORS=/vectors
  cmake --build "$cross" -j "$jobs"
  step "tests under qemu"
  ctest --test-dir "$cross" --output-on-failure -j "$jobs" -LE host --timeout 1500 || failed=1
  step "end to end: $arch captures against x86-64 NO87"
  for option in none /L /8; do
    args=()
    [ "$option" = none ] || args=("$option")
    name=${option//\//}
    run_frozen "/results/x86-$name" env LD_PRELOAD="$host_faketime" NO87= "$host/tarvenox" "${args[@]}"
    # The target's loader from the multiarch folders, as in the toolchain file.
    run_frozen "/results/$arch-$name" "$qemu" -E LD_PRELOAD="/usr/lib/$triplet/faketime/libfaketime.so.1" \
      "$cross/tarvenox" "${args[@]}"
    captures_match "$option" "/results/x86-$name" "/results/$arch-$name" || failed=1
    report_names "/results/$arch-$name.report" software 0 || failed=1
  done
  step "Debian package"
  (cd "$cross" && cpack -G DEB >/dev/null)
  cp "$cross"/tarvenox_*_"$arch".deb /results/
  exit "${failed:-0}"
fi

[ "$(id -u)" -eq 0 ] || { echo "cross: mmdebstrap and chroot need root" >&2; exit 1; }
command -v mmdebstrap >/dev/null || apt-get install -y --no-install-recommends mmdebstrap
work=$(mktemp -d)
system=${TARVENOX_SYSTEM:-$work/system}
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || umount -l "${mounted[i]}"; done
  # Nothing may still be mounted below the folders removed (a bound /dev
  # would go with them).
  if grep -q -e " $work/" -e " $system/" /proc/mounts; then
    echo "cross: $system still has mounts; $work left in place" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT

step "Debian system ($release)"
# From the machine's own Debian mirror, the release alone: the security
# archive may lack the target's packages, and a target package must have its
# amd64 twin's version.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 !~ /-/ {print $1; exit}')
packages=(g++ cmake make pkg-config file unifont dpkg-dev python3 nlohmann-json3-dev
  libsdl2-dev:amd64 libpng-dev:amd64 libmpfr-dev:amd64 libgmp-dev:amd64
  "g++-$triplet" qemu-user libfaketime "libfaketime:$arch" "libsdl2-dev:$arch" "libpng-dev:$arch"
  "libgtest-dev:$arch" "libgmock-dev:$arch" "libbenchmark-dev:$arch" "libmpfr-dev:$arch" "libgmp-dev:$arch")
if [ -x "$system/usr/bin/$triplet-g++" ]; then  # a kept system: what the list has gained since
  cp /etc/resolv.conf "$system/etc/resolv.conf"
  chroot "$system" apt-get update >/dev/null
  chroot "$system" apt-get install -y --no-install-recommends "${packages[@]}" >/dev/null
else
  mmdebstrap --variant=apt --architectures="amd64,$arch" --include="$(IFS=,; echo "${packages[*]}")" \
    "$release" "$system" "deb $mirror $release main"
fi
mkdir -p "$system/src" "$system/results"
rm -rf "$system/results"/* "$system/src"/*
git ls-files -z | tar --null -T - -cf - | tar -C "$system/src" -xf -
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount --bind /dev "$system/dev" && mounted+=("$system/dev")
mount --bind /dev/pts "$system/dev/pts" && mounted+=("$system/dev/pts")

status=0
chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 JOBS="$jobs" \
  bash -c "cd /src && bash scripts/cross.sh $arch --inside" || status=$?

step "Debian package"
deb=$(ls "$system/results"/tarvenox_*_"$arch".deb)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] &&
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tarvenox | file - | grep -q "$filetype" &&
  echo "package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)" ||
  { echo "the $arch package is wrong" >&2; status=1; }
echo "$arch stage: ${SECONDS}s, status $status"
exit "$status"
