#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds the program and runs it; arguments are
# passed on to the program (for example /L or /8).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run-only
build=${BUILD:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVENOX_TESTS=OFF -DTARVENOX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarvenox
exec "$build/tarvenox" "$@"
