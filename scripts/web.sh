#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page: the Emscripten build of the program (cmake/web.cmake) into a
# static folder, $WEB_BUILD/web-page (index.html, page.js, page.css,
# tarvenox.js, tarvenox.wasm, manifest.webmanifest, icon.svg and
# service-worker.js). Serve it with any static server, e.g.
#   cd build-web/web-page && python3 -m http.server 8000
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
web=${WEB_BUILD:-build-web}
# Emscripten's JavaScript optimiser finds Debian's acorn only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$web" -j "${JOBS:-$(nproc)}"
wasm=$(stat -c %s "$web/web-page/tarvenox.wasm")
echo "page: $web/web-page (tarvenox.wasm $wasm bytes)"
