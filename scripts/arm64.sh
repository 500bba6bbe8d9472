#!/usr/bin/env bash
# The program for arm64 Linux, built and tested on this x86-64 machine:
#   1. the x87's test vectors, written by the host build (tools/x87_vectors.cpp)
#   2. the cross build (cmake/toolchains/aarch64-linux-gnu.cmake)
#   3. its tests under qemu-user, the vector test among them
#   4. the headless program under qemu against the x86 NO87 program: the
#      captures of the same keys must be byte-identical (clock frozen with
#      libfaketime), and the report must name the software unit, class 0
#   5. the arm64 Debian package: control fields and contents
# On an arm64 machine none of this is needed: scripts/run.sh and
# scripts/test.sh build and test natively.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --arm64
jobs=${JOBS:-$(nproc)}
host=${BUILD:-build}
cross=${ARM64_BUILD:-build-arm64}
triplet=aarch64-linux-gnu
emulator=(qemu-aarch64 -L /usr/$triplet)

step() { printf '\n=== arm64: %s (at %ds) ===\n' "$*" "$SECONDS"; }

step "x87 vectors (host)"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs" --target tarvenox x87_vectors
vectors=$PWD/$host/x87-vectors
mkdir -p "$vectors"
"$host/x87_vectors" "$vectors"

step "cross build"
cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake -DTARVENOX_X87_VECTORS="$vectors"
cmake --build "$cross" -j "$jobs"

step "tests under qemu"
# Tests that fork (the program, death tests) or break a blocking read with a
# signal hang under qemu-user: they are labelled "host" and left out here; the
# program itself runs end to end in the next step.
ctest --test-dir "$cross" --output-on-failure -j "$jobs" -LE host

step "end to end: arm64 captures against x86 NO87"
x86_faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
arm_faketime=/usr/lib/$triplet/faketime/libfaketime.so.1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frozen=(FAKETIME="2026-12-21 00:30:00" FAKETIME_DONT_FAKE_MONOTONIC=1)
for option in none /L /8; do
  args=()
  [ "$option" = none ] || args=("$option")
  name=${option//\//}
  mkdir -p "$work/x86-$name" "$work/arm64-$name"
  printf '\r\r\r\033' | env "${frozen[@]}" LD_PRELOAD="$x86_faketime" NO87= TARVENOX_DISPLAY=none \
    TARVENOX_CAPTURE="$work/x86-$name" TARVENOX_REPORT="$work/x86-$name.report" "$host/tarvenox" "${args[@]}" >/dev/null
  printf '\r\r\r\033' | env "${frozen[@]}" TARVENOX_DISPLAY=none TARVENOX_CAPTURE="$work/arm64-$name" \
    TARVENOX_REPORT="$work/arm64-$name.report" "${emulator[@]}" -E LD_PRELOAD="$arm_faketime" \
    "$cross/tarvenox" "${args[@]}" >/dev/null
  count=$(ls "$work/x86-$name" | wc -l)
  [ "$count" -gt 0 ] || { echo "no captures from the x86 run ($option)" >&2; exit 1; }
  diff -r "$work/x86-$name" "$work/arm64-$name" >/dev/null ||
    { echo "captures differ between x86 NO87 and arm64 ($option)" >&2; diff -rq "$work/x86-$name" "$work/arm64-$name" >&2; exit 1; }
  echo "$option: $count capture files byte-identical"
  python3 - "$work/arm64-$name.report" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert lines and all(l["mode"] == "software" and l["unitClass"] == 0 for l in lines), lines
print("  report:", len(lines), "lines, software, class 0")
PY
done

step "terminal presenter in tmux"
session=tarvenox-arm64-$$
tmux new-session -d -s "$session" -x 80 -y 25 \
  "env TARVENOX_DISPLAY=terminal ${emulator[*]} $PWD/$cross/tarvenox; sleep 30"
shown=""
for _ in $(seq 1 100); do  # the emulated start may take a while
  shown=$(tmux capture-pane -p -t "$session")
  grep -q 'Re-created for Linux (emu)' <<<"$shown" && break
  sleep 0.2
done
tmux send-keys -t "$session" Escape
tmux kill-session -t "$session" 2>/dev/null || true
grep -q 'TARVENOX' <<<"$shown" && grep -q 'Re-created for Linux (emu)' <<<"$shown" ||
  { echo "the terminal presenter showed no main screen in tmux" >&2; printf '%s\n' "$shown" >&2; exit 1; }
echo "main screen drawn in tmux, software unit named"

step "Debian package"
(cd "$cross" && cpack -G DEB >/dev/null)
deb=$(ls "$cross"/tarvenox_*_arm64.deb | head -n 1)
echo "package: $deb"
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || { echo "not an arm64 package" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/tarvenox ./usr/share/man/man1/tarvenox.1.gz ./usr/share/doc/tarvenox/README.md; do
  grep -q " $path\$" <<<"$contents" || { echo "package lacks $path" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libc6 libsdl2 libpng16; do
  grep -q "$lib" <<<"$depends" || { echo "package does not depend on $lib" >&2; exit 1; }
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tarvenox | file - | grep -q 'ARM aarch64' ||
  { echo "the packaged program is not an arm64 program" >&2; exit 1; }
source scripts/deb_check.sh
checkDebianPackage "$deb"
echo "arm64 checks passed"
echo "arm64 stage: ${SECONDS}s"
