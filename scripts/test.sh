#!/usr/bin/env bash
# Every check the project has: the normal build with all tests. CI runs this
# through `make test`.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
build=${BUILD:-build}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
