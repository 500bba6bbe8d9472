# SPDX-License-Identifier: MIT
# The checks every other-processor stage shares (sourced by scripts/qemu_stage.sh,
# scripts/i386.sh and scripts/cross.sh):
#   run_frozen DIR CMD...         the keys of one run (Return twice to a result
#                                 screen and back, Escape) with the clock frozen,
#                                 captures into DIR, report into DIR.report;
#                                 CMD brings its own libfaketime preload
#   captures_match LABEL A B      the capture folders A and B byte for byte
#   report_names DIR.report MODE CLASS
#   check_package BUILD ARCH FILETYPE   the .deb: architecture, contents,
#                                 dependencies, and the program's processor
frozen_clock=(FAKETIME="2026-12-21 00:30:00" FAKETIME_DONT_FAKE_MONOTONIC=1)
host_faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

run_frozen() {
  local dir=$1
  shift
  mkdir -p "$dir"
  printf '\r\r\r\033' | env "${frozen_clock[@]}" TARVENOX_DISPLAY=none TARVENOX_CAPTURE="$dir" \
    TARVENOX_REPORT="$dir.report" "$@" >/dev/null
}

captures_match() {
  local label=$1 expected=$2 actual=$3 count
  count=$(ls "$expected" | wc -l)
  [ "$count" -gt 0 ] || { echo "no captures from the reference run ($label)" >&2; return 1; }
  diff -r "$expected" "$actual" >/dev/null ||
    { echo "captures differ ($label)" >&2; diff -rq "$expected" "$actual" >&2; return 1; }
  echo "$label: $count capture files byte-identical"
}

report_names() {
  python3 - "$@" <<'PY'
import json, sys
path, mode, unit_class = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = [json.loads(l) for l in open(path)]
assert lines and all(l["mode"] == mode and l["unitClass"] == unit_class for l in lines), lines
print("  report:", len(lines), "lines,", mode + ", class", unit_class)
PY
}

check_package() {
  local build=$1 arch=$2 filetype=$3 deb contents path
  (cd "$build" && cpack -G DEB >/dev/null)
  deb=$(ls "$build"/tarvenox_*_"$arch".deb | head -n 1)
  echo "package: $deb"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || { echo "not an $arch package" >&2; return 1; }
  contents=$(dpkg-deb -c "$deb")
  for path in ./usr/bin/tarvenox ./usr/share/man/man1/tarvenox.1.gz ./usr/share/doc/tarvenox/README.md; do
    grep -q " $path\$" <<<"$contents" || { echo "package lacks $path" >&2; return 1; }
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tarvenox | file - | grep -q "$filetype" ||
    { echo "the packaged program is not a $arch program" >&2; return 1; }
  source scripts/deb_check.sh
  checkDebianPackage "$deb"
}
