#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program for 32-bit x86 Linux (Debian's i386), built on this x86-64
# machine with Debian's cross compiler and tested natively (an x86-64 kernel
# runs i386 programs as they are):
#   1. the x87's test vectors from the host build, and the i386 x87's own:
#      byte-identical
#   2. the cross build (cmake/toolchains/i686-linux-gnu.cmake)
#   3. every test, natively, the software unit's vector test among them
#   4. the headless program against the x86-64 one, clock frozen: the x87
#      captures against x86-64's x87 captures and the NO87 captures against
#      x86-64's NO87 captures, byte for byte; the credit line "(x87)"
#   5. the i386 Debian package
# On an i386 machine none of this is needed: scripts/test.sh runs natively.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --i386
source scripts/cross_checks.sh
jobs=${JOBS:-$(nproc)}
host=${BUILD:-build}
cross=${I386_BUILD:-build-i386}
i386_faketime=/usr/lib/i386-linux-gnu/faketime/libfaketime.so.1

step() { printf '\n=== i386: %s (at %ds) ===\n' "$*" "$SECONDS"; }

step "cross build"
cmake -S . -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs" --target tarvenox x87_vectors
vectors=$PWD/$host/x87-vectors
mkdir -p "$vectors"
"$host/x87_vectors" "$vectors"
cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake -DTARVENOX_X87_VECTORS="$vectors"
cmake --build "$cross" -j "$jobs"
cmake --build "$cross" -j "$jobs" --target x87_vectors

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "the i386 x87's vectors against x86-64's"
mkdir "$work/vectors"
"$cross/x87_vectors" "$work/vectors" >/dev/null
diff -r "$vectors" "$work/vectors" >/dev/null || { echo "the i386 x87 wrote other vectors than x86-64's" >&2; exit 1; }
echo "vectors byte-identical"

step "tests, natively"
ctest --test-dir "$cross" --output-on-failure -j "$jobs"

step "end to end: i386 captures against x86-64"
for option in none /L /8; do
  args=()
  [ "$option" = none ] || args=("$option")
  name=${option//\//}
  for unit in x87 no87; do
    no87=()
    [ "$unit" = x87 ] || no87=(NO87=)
    run_frozen "$work/x86-$unit-$name" env "${no87[@]}" LD_PRELOAD="$host_faketime" "$host/tarvenox" "${args[@]}"
    run_frozen "$work/i386-$unit-$name" env "${no87[@]}" LD_PRELOAD="$i386_faketime" "$cross/tarvenox" "${args[@]}"
    captures_match "$unit $option" "$work/x86-$unit-$name" "$work/i386-$unit-$name"
  done
  report_names "$work/i386-x87-$name.report" x87 3
  report_names "$work/i386-no87-$name.report" software 0
done
grep -q 'Re-created for Linux (x87)' "$work/i386-x87-none/0001.json" ||
  { echo "the i386 program's credit line does not name the x87" >&2; exit 1; }
grep -q 'Re-created for Linux (emu)' "$work/i386-no87-none/0001.json" ||
  { echo "the i386 NO87 program's credit line does not name the software unit" >&2; exit 1; }
echo "credit lines: (x87), NO87 (emu)"

step "Debian package"
check_package "$cross" i386 'Intel 80386'
echo "i386 checks passed"
echo "i386 stage: ${SECONDS}s"
