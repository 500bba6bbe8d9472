#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for an ARM Linux (arm64 or armhf), built and tested on this
# x86-64 machine: scripts/arm64.sh and scripts/armhf.sh call it.
#   1. the x87's test vectors, written by the host build (tools/x87_vectors.cpp)
#   2. the cross build (cmake/toolchains/TRIPLET.cmake)
#   3. its tests under qemu-user, the vector test among them
#   4. the headless program under qemu against the x86 NO87 program: the
#      captures of the same keys must be byte-identical (clock frozen with
#      libfaketime), and the report must name the software unit, class 0
#   5. the terminal presenter in tmux
#   6. the Debian package: control fields and contents
# On such a machine none of this is needed: scripts/run.sh and
# scripts/test.sh build and test natively.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?which processor: arm64 or armhf}
case "$arch" in
  arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 filetype='ARM aarch64' ;;
  armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm filetype='ARM, EABI5' ;;
  *) echo "qemu_stage: no such processor: $arch" >&2; exit 2 ;;
esac
bash scripts/setup.sh "--$arch"
source scripts/cross_checks.sh
jobs=${JOBS:-$(nproc)}
host=${BUILD:-build}
cross_variable=${arch^^}_BUILD
cross=${!cross_variable:-build-$arch}
emulator=("$qemu" -L "/usr/$triplet")

step() { printf '\n=== %s: %s (at %ds) ===\n' "$arch" "$*" "$SECONDS"; }

step "x87 vectors (host)"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs" --target tarvenox x87_vectors
vectors=$PWD/$host/x87-vectors
mkdir -p "$vectors"
"$host/x87_vectors" "$vectors"

step "cross build"
# No benchmarks: none runs under emulation, and the same sources build on
# this machine and in the Debian 13 stage (the x87 ones also for i386).
cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triplet.cmake -DTARVENOX_X87_VECTORS="$vectors"
cmake --build "$cross" -j "$jobs"

step "tests under qemu"
# Tests that fork (the program, death tests) or break a blocking read with a
# signal hang under qemu-user: they are labelled "host" and left out here; the
# program itself runs end to end in the next step.
ctest --test-dir "$cross" --output-on-failure -j "$jobs" -LE host

step "end to end: $arch captures against x86 NO87"
target_faketime=/usr/lib/$triplet/faketime/libfaketime.so.1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for option in none /L /8; do
  args=()
  [ "$option" = none ] || args=("$option")
  name=${option//\//}
  run_frozen "$work/x86-$name" env LD_PRELOAD="$host_faketime" NO87= "$host/tarvenox" "${args[@]}"
  run_frozen "$work/$arch-$name" "${emulator[@]}" -E LD_PRELOAD="$target_faketime" "$cross/tarvenox" "${args[@]}"
  captures_match "$option" "$work/x86-$name" "$work/$arch-$name"
  report_names "$work/$arch-$name.report" software 0
done

step "terminal presenter in tmux"
session=tarvenox-$arch-$$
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
check_package "$cross" "$arch" "$filetype"
echo "$arch checks passed"
echo "$arch stage: ${SECONDS}s"
