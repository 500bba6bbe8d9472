#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's figures: the size of tarvenox.wasm (goal <= 1.5 MB) and the
# software sine pass in chromium against the native NO87 pass, measured in
# the same sitting (goal: at most 1.35 times). A benchmark, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
host=${BUILD:-build}
web=${WEB_BUILD:-build-web}
bash scripts/web.sh >/dev/null
cmake --build "$host" -j "${JOBS:-$(nproc)}" --target tarvenox >/dev/null
size=$(stat -c %s "$web/web-page/tarvenox.wasm")
echo "tarvenox.wasm: $size bytes ($(awk "BEGIN { printf \"%.2f\", $size / 1048576 }") MB; goal <= 1.5 MB)"
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/sine_bench.js "$web/web-page" "$host/tarvenox" "${RUNS:-5}"
