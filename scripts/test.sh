#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, then runs every check the project has, in one
# place, so the README's test command and CI never drift apart:
#   1. the normal build and all tests
#   2. the same library and tests under AddressSanitizer and UBSan
#   3. the libFuzzer targets, each for a short run on its kept corpus
#   4. the Debian package: contents, dependencies and (CI, as root) an install
#   5. the page (Emscripten) in headless chromium (scripts/web_test.sh);
#      TARVENOX_WEB=0 leaves it out
#   6. on an x86-64, the arm64 build under emulation (scripts/arm64.sh);
#      TARVENOX_ARM64=0 leaves it out
#   7. on an x86-64, the i386 build, tested natively (scripts/i386.sh);
#      TARVENOX_I386=0 leaves it out
#   8. on an x86-64, the armhf build under emulation (scripts/armhf.sh);
#      TARVENOX_ARMHF=0 leaves it out
#   9. on a Debian 12 machine, a clean Debian 13 system: its setup, the
#      build with warnings as errors, the suite and the package
#      (scripts/debian13.sh); TARVENOX_DEBIAN13=0 leaves it out
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
build=${BUILD:-build}

step() { printf '\n=== %s (at %ds) ===\n' "$*" "$SECONDS"; }

step "build and test"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [ "${TARVENOX_QUICK:-}" = 1 ]; then exit 0; fi

step "soak: fixed seeds of random keys, signals and streams (scripts/soak.py)"
python3 scripts/soak.py "$build/tarvenox"

step "sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_SANITIZE=ON -DTARVENOX_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "threads under ThreadSanitizer (window in Xvfb, terminal, signals, end to end)"
bash scripts/thread_sanitizer.sh

step "window soak (Xvfb: a hundred runs, each ended one way)"
BUILD="$build" bash scripts/window_soak.sh

if compgen -G "fuzz/*_fuzz.cpp" >/dev/null; then
  step "fuzz smoke runs"
  CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_FUZZ=ON \
    -DTARVENOX_TESTS=OFF -DTARVENOX_BENCH=OFF
  cmake --build build-fuzz -j "$jobs"
  for fuzzer in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$fuzzer")
    corpus=fuzz/corpus/$name
    mkdir -p "$corpus"
    work=$(mktemp -d)
    echo "--- $name"
    "$fuzzer" -max_total_time="${TARVENOX_FUZZ_SECONDS:-15}" -print_final_stats=1 "$work" "$corpus" 2>&1 | tail -n 4
    rm -rf "$work"
  done
fi

if [ "${TARVENOX_WEB:-1}" != 0 ]; then
  step "the page in chromium"
  BUILD="$build" bash scripts/web_test.sh
fi

step "Debian package"
bash scripts/package_check.sh "$build"

if [ "$(dpkg --print-architecture)" = amd64 ] && [ "${TARVENOX_ARM64:-1}" != 0 ]; then
  step "arm64 (cross build, tests under qemu)"
  BUILD="$build" bash scripts/arm64.sh
fi

if [ "$(dpkg --print-architecture)" = amd64 ] && [ "${TARVENOX_I386:-1}" != 0 ]; then
  step "i386 (cross build, tests natively)"
  BUILD="$build" bash scripts/i386.sh
fi

if [ "$(dpkg --print-architecture)" = amd64 ] && [ "${TARVENOX_ARMHF:-1}" != 0 ]; then
  step "armhf (cross build, tests under qemu)"
  BUILD="$build" bash scripts/armhf.sh
fi

release=$(. /etc/os-release 2>/dev/null && echo "${ID:-} ${VERSION_ID:-}")
if [ "$release" = "debian 12" ] && [ "${TARVENOX_DEBIAN13:-1}" != 0 ]; then
  step "Debian 13 (a clean system, scripts/debian13.sh)"
  bash scripts/debian13.sh
fi

echo
echo "all checks passed"
