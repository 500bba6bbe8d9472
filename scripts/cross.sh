#!/usr/bin/env bash
# The program for riscv64 or s390x (big-endian) Linux, built and tested on
# this x86-64 machine: Debian 12 has no libraries for them, so a Debian 13
# system made with mmdebstrap (amd64 with the target as a multiarch
# architecture: the cross compiler, the target's libraries, qemu-user)
# builds and tests them, from a copy of this work tree.
#   bash scripts/cross.sh riscv64|s390x      (as root: mmdebstrap, chroot)
#   1. the x87's test vectors and the x86 NO87 captures, from the host build
#   2. the Debian 13 system (some minutes: its packages are fetched)
#   3. the cross build (cmake/toolchains/TRIPLET.cmake) and its tests under
#      qemu-user (those labelled "host" left out, as for arm64)
#   4. the captures of the program under qemu against the x86 NO87 ones,
#      byte for byte, clock frozen; the report names the software unit
#   5. the Debian package
# TARVENOX_SYSTEM=DIR keeps the Debian 13 system in DIR for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?which processor: riscv64 or s390x}
# The release: Debian 13, whose riscv64 libraries Debian 12 lacks. For s390x
# Debian 12 serves as well, and the package archive reached here lacks some
# of Debian 13's s390x packages; TARVENOX_RELEASE chooses another.
case "$arch" in
  riscv64) triplet=riscv64-linux-gnu qemu=qemu-riscv64 filetype='UCB RISC-V' release=trixie ;;
  s390x) triplet=s390x-linux-gnu qemu=qemu-s390x filetype='IBM S/390' release=bookworm ;;
  *) echo "cross: no such processor: $arch" >&2; exit 2 ;;
esac
release=${TARVENOX_RELEASE:-$release}
source scripts/cross_checks.sh
jobs=${JOBS:-$(nproc)}
step() { printf '\n=== %s: %s (at %ds) ===\n' "$arch" "$*" "$SECONDS"; }

# Inside the Debian 13 system: the build, the tests, the captures into
# /results and the package.
if [ "${2:-}" = --inside ]; then
  cross=build-$arch
  emulator=("$qemu")  # the target's loader from the multiarch folders, as in the toolchain file
  step "cross build"
  cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake -DTARVENOX_X87_VECTORS=/vectors
  cmake --build "$cross" -j "$jobs"
  step "tests under qemu"
  ctest --test-dir "$cross" --output-on-failure -j "$jobs" -LE host --timeout 1500 || tests_failed=1
  step "captures under qemu"
  for option in none /L /8; do
    args=()
    [ "$option" = none ] || args=("$option")
    name=${option//\//}
    run_frozen "/results/$arch-$name" "${emulator[@]}" -E LD_PRELOAD="/usr/lib/$triplet/faketime/libfaketime.so.1" \
      "$cross/tarvenox" "${args[@]}"
  done
  step "Debian package"
  (cd "$cross" && cpack -G DEB >/dev/null)
  cp "$cross"/tarvenox_*_"$arch".deb /results/
  exit "${tests_failed:-0}"
fi

[ "$(id -u)" -eq 0 ] || { echo "cross: mmdebstrap and chroot need root" >&2; exit 1; }
bash scripts/setup.sh
command -v mmdebstrap >/dev/null || apt-get install -y --no-install-recommends mmdebstrap
host=${BUILD:-build}

step "x87 vectors and NO87 captures (host)"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs" --target tarvenox x87_vectors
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
mkdir -p "$work/vectors"
"$host/x87_vectors" "$work/vectors"
for option in none /L /8; do
  args=()
  [ "$option" = none ] || args=("$option")
  run_frozen "$work/x86-${option//\//}" env LD_PRELOAD="$host_faketime" NO87= "$host/tarvenox" "${args[@]}"
done

step "Debian system ($release)"
# From the machine's own Debian mirror, the release alone: the security
# archive may lack the target's packages, and a target package must have its
# amd64 twin's version.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 !~ /-/ {print $1; exit}')
if [ ! -x "$system/usr/bin/$triplet-g++" ]; then
  mmdebstrap --variant=apt --architectures="amd64,$arch" --include="$(
    IFS=,
    packages=(g++ cmake make pkg-config file unifont dpkg-dev python3 nlohmann-json3-dev
      "g++-$triplet" qemu-user libfaketime "libfaketime:$arch" "libsdl2-dev:$arch" "libpng-dev:$arch"
      "libgtest-dev:$arch" "libgmock-dev:$arch" "libbenchmark-dev:$arch" "libmpfr-dev:$arch" "libgmp-dev:$arch")
    echo "${packages[*]}"
  )" "$release" "$system" "deb $mirror $release main"
fi
mkdir -p "$system/src" "$system/vectors" "$system/results"
rm -rf "$system/results"/* "$system/src"/*
git ls-files -z | tar --null -T - -cf - | tar -C "$system/src" -xf -
cp "$work/vectors"/* "$system/vectors/"
mount -t proc proc "$system/proc" && mounted+=("$system/proc")
mount --bind /dev "$system/dev" && mounted+=("$system/dev")
mount --bind /dev/pts "$system/dev/pts" && mounted+=("$system/dev/pts")

status=0
chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 JOBS="$jobs" \
  bash -c "cd /src && bash scripts/cross.sh $arch --inside" || status=$?

# The JSON files byte for byte; the PNGs pixel for pixel, as another
# release's zlib may compress the same pixels into other bytes.
screens_match() {
  local label=$1 expected=$2 actual=$3 file count=0
  for file in "$expected"/*; do
    case "$file" in
      *.png) cmp -s <(pngtopnm "$file") <(pngtopnm "$actual/${file##*/}") ;;
      *) cmp -s "$file" "$actual/${file##*/}" ;;
    esac || { echo "captures differ ($label): ${file##*/}" >&2; return 1; }
    count=$((count + 1))
  done
  [ "$count" -gt 0 ] && [ "$(ls "$actual" | wc -l)" -eq "$count" ] ||
    { echo "captures differ ($label): $count files against $(ls "$actual" | wc -l)" >&2; return 1; }
  echo "$label: $count capture files identical (JSON byte for byte, PNG pixel for pixel)"
}

step "end to end: $arch captures against x86 NO87"
for option in none /L /8; do
  name=${option//\//}
  screens_match "$option" "$work/x86-$name" "$system/results/$arch-$name" || status=1
  report_names "$system/results/$arch-$name.report" software 0 || status=1
done
deb=$(ls "$system/results"/tarvenox_*_"$arch".deb)
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] &&
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tarvenox | file - | grep -q "$filetype" &&
  echo "package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)" ||
  { echo "the $arch package is wrong" >&2; status=1; }
echo "$arch stage: ${SECONDS}s, status $status"
exit "$status"
