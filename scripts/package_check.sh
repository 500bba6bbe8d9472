#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, checks its contents and dependencies, and under
# CI (as root) installs it and runs the installed program headless.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tarvenox_*.deb | head -n 1)
echo "package: $deb"

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/tarvenox ./usr/bin/tarvenox-report ./usr/share/man/man1/tarvenox.1.gz \
  ./usr/share/man/man1/tarvenox-report.1.gz ./usr/share/doc/tarvenox/README.md \
  ./usr/share/doc/tarvenox/changelog.gz ./usr/share/doc/tarvenox/copyright; do
  grep -q " $path\$" <<<"$contents" || { echo "package lacks $path" >&2; exit 1; }
done
# The window presenter, which the program loads when it opens a window.
grep -q "/tarvenox/modules/tarvenox-window.so\$" <<<"$contents" || { echo "package lacks the window module" >&2; exit 1; }
# Desktop integration: the launcher entry and the metainfo valid, the icon in
# every hicolor size, all as the package ships them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
# (desktop-file-validate exits 0 on hints and warnings: any word from it fails)
said=$(desktop-file-validate "$unpacked/usr/share/applications/io.github.tarvenox.Tarvenox.desktop" 2>&1) && [ -z "$said" ] ||
  { echo "desktop-file-validate: $said" >&2; exit 1; }
# Debian 13's validator also asks for a homepage, which the project does not
# have yet (as for the screenshots), and for a developer, whose tag Debian
# 12's validator does not know. Those two are let through, every other tag
# fails.
metainfo=$unpacked/usr/share/metainfo/io.github.tarvenox.Tarvenox.metainfo.xml
if ! validation=$(appstreamcli validate --pedantic --strict --no-net "$metainfo" 2>&1); then
  others=$(grep -E '^[EWI]: ' <<<"$validation" | grep -Ev ':~: (url-homepage|developer-info)-missing$' || true)
  if [ -n "$others" ] || ! grep -q 'url-homepage-missing' <<<"$validation"; then
    echo "appstreamcli: $validation" >&2
    exit 1
  fi
  validation="metainfo valid but for the homepage and developer notes of Debian 13's validator"
fi
echo "appstream: $validation"
for size in 16 24 32 64 128 256; do
  file "$unpacked/usr/share/icons/hicolor/${size}x$size/apps/tarvenox.png" | grep -q "PNG image data, $size x $size," ||
    { echo "package lacks the ${size}x$size icon" >&2; exit 1; }
done
# Debian's checker and the copyright file, as for every architecture's package.
source scripts/deb_check.sh
checkDebianPackage "$deb"

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  apt-get install -y "./$deb"
  out=$(mktemp -d)
  printf '\r\033' | TARVENOX_DISPLAY=none TARVENOX_REPORT="$out/report.json" /usr/bin/tarvenox
  echo "installed program ran"
  if [ -s "$out/report.json" ]; then
    python3 - "$out/report.json" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert [l["test"] for l in lines] == ["sine", "squareRoot"], lines
assert all(l["passes"] == 15001 for l in lines), lines
print("report checked:", len(lines), "lines")
PY
    table=$(/usr/bin/tarvenox-report --png "$out/chart.png" "$out/report.json")
    grep -q "squareRoot" <<<"$table" && [ -s "$out/chart.png" ] || { echo "tarvenox-report failed: $table" >&2; exit 1; }
    echo "installed tarvenox-report ran"
  fi
  rm -rf "$out"
fi
