#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page in Debian's chromium (headless, puppeteer-core from
# tests/web/package-lock.json) against the native program's headless
# captures of the same keys on the software unit (tests/web/page_test.js).
set -euo pipefail
cd "$(dirname "$0")/.."
host=${BUILD:-build}
web=${WEB_BUILD:-build-web}
bash scripts/web.sh
cmake --build "$host" -j "${JOBS:-$(nproc)}" --target tarvenox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
capture() {  # folder keys [option]
  mkdir -p "$work/$1"
  printf "$2" | NO87=1 TARVENOX_DISPLAY=none TARVENOX_CAPTURE="$work/$1" "$host/tarvenox" ${3:+"$3"} >/dev/null
}
capture escape '\033'
capture return '\r\033'
capture mode87 '\033' /8
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --silent)
node tests/web/page_test.js "$web/web-page" "$work/escape" "$work/return" "$work/mode87"
