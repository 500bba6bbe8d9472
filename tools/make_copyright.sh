#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the package's machine-readable copyright file: the project's own
# files under MIT (the text of LICENSE), and the glyph table, which the build
# makes from Debian's unifont, under the terms that package's own copyright
# file gives for its files in general (its "Files: *" paragraph), copied
# from it. Run at build time:
#   make_copyright.sh LICENSE UNIFONT-COPYRIGHT OUTPUT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: make_copyright.sh LICENSE UNIFONT-COPYRIGHT OUTPUT" >&2; exit 2; }
license=$1 unifont=$2 output=$3

# Unifont's general paragraph: its Copyright field (with continuation lines)
# and its licence's name; then that licence's stand-alone paragraph.
field() {  # field NAME: the field NAME of the "Files: *" paragraph
  awk -v name="$1" 'BEGIN { RS = "" }
    $0 ~ /^Files: \*(\n|$)/ {
      n = split($0, lines, "\n"); taking = 0
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ "^" name ":") { taking = 1; print lines[i]; continue }
        if (taking && lines[i] ~ /^[ \t]/) { print lines[i]; continue }
        taking = 0
      }
      exit
    }' "$unifont"
}
copyright=$(field Copyright)
licenseLine=$(field License)
licenseName=${licenseLine#License: }
[ -n "$copyright" ] && [ -n "$licenseName" ] && [ "$licenseName" != "$licenseLine" ] ||
  { echo "make_copyright: no \"Files: *\" paragraph with Copyright and License in $unifont" >&2; exit 1; }
licenseText=$(awk -v head="License: $licenseName" 'BEGIN { RS = "" } index($0, head "\n") == 1 { print; exit }' "$unifont")
[ -n "$licenseText" ] || { echo "make_copyright: $unifont has no paragraph for the licence $licenseName" >&2; exit 1; }
version=$(dpkg-query -W -f='${Version}' unifont 2>/dev/null || true)

# LICENSE from its permission notice on, one space in front, "." for a blank line.
mitText=$(awk '/^Permission is hereby granted/ { on = 1 } on { print (length($0) ? " " $0 : " .") }' "$license")
[ -n "$mitText" ] || { echo "make_copyright: $license holds no MIT permission notice" >&2; exit 1; }

temporary=$(mktemp "$output.XXXXXX")
trap 'rm -f "$temporary"' EXIT
cat >"$temporary" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: TARVENOX
Upstream-Contact: TARVENOX developers <dev@tarvenox.invalid>

Files: *
Copyright: the TARVENOX developers
License: MIT

Files: generated/glyph_table.cpp
$copyright
License: $licenseName
Comment: The glyphs of the character generator, compiled into the programs,
 are made at build time from /usr/share/unifont/unifont_jp.hex of Debian's
 unifont package${version:+ $version}. Their terms are that package's, as its
 /usr/share/doc/unifont/copyright states them for its files.

License: MIT
$mitText

$licenseText
COPYRIGHT
chmod 644 "$temporary"
mv "$temporary" "$output"
trap - EXIT
