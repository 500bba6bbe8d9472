#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's figures: the size of tarvenox.wasm (goal <= 1.5 MB) and the
# software sine pass in chromium against the native NO87 pass, in
# alternating rounds of one sitting (tests/web/sine_bench.js; goal: at most
# 1.35 times). A benchmark, not a test. ROUNDS (default 7); PAGE_CPUS and
# NATIVE_CPUS pin chromium and the native program to cores of their own
# (taskset lists); further arguments are other page folders, e.g. a page
# built before a change, that take turns in the same rounds.
set -euo pipefail
cd "$(dirname "$0")/.."
host=${BUILD:-build}
web=${WEB_BUILD:-build-web}
bash scripts/web.sh >/dev/null
cmake --build "$host" -j "${JOBS:-$(nproc)}" --target tarvenox >/dev/null
size=$(stat -c %s "$web/web-page/tarvenox.wasm")
echo "tarvenox.wasm: $size bytes ($(awk "BEGIN { printf \"%.2f\", $size / 1048576 }") MB; goal <= 1.5 MB)"
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --silent)
pin=()
[ -n "${PAGE_CPUS:-}" ] && pin=(taskset -c "$PAGE_CPUS")
"${pin[@]}" node tests/web/sine_bench.js "$web/web-page" "$host/tarvenox" "${ROUNDS:-7}" "$@"
