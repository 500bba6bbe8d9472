# SPDX-License-Identifier: MIT
# What every Debian package of the program must pass, whatever its
# architecture. Sourced by the package checks:
#   source scripts/deb_check.sh; checkDebianPackage "$deb"
# Ends the calling script (exit 1) when a check fails.

# Debian's checker with no error and no warning; its pedantic and
# informational tags are printed for the record and do not fail.
# Debian 13's lintian also runs the AppStream validator over the package,
# which asks for a homepage the project has no address for yet; the package
# check validates the metainfo itself (letting through only that note and the
# one for the developer), so lintian's run of it is left out where lintian
# has it (Debian 12's does not know the tag).
lintianClean() {
  local deb=$1 suppressed=()
  echo "lintian: $deb"
  if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
    suppressed=(--suppress-tags appstream-metadata-validation-failed)
  fi
  lintian --pedantic --info --fail-on error,warning "${suppressed[@]}" "$deb" ||
    { echo "lintian finds errors or warnings in $deb" >&2; exit 1; }
}

# The License of the copyright paragraph "Files: FILES" on standard input.
filesLicence() {
  awk -v head="Files: $1" 'BEGIN { RS = "" }
    index($0, head "\n") == 1 { if (match($0, /\nLicense: [^\n]*/)) print substr($0, RSTART + 10, RLENGTH - 10); exit }'
}

# The copyright file names the project's licence and, for the glyph data,
# the licence of Debian's unifont as its own copyright file gives it.
copyrightNamesBothLicences() {
  local deb=$1 copyright glyphs unifont
  copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tarvenox/copyright) ||
    { echo "$deb has no copyright file" >&2; exit 1; }
  [ "$(filesLicence '*' <<<"$copyright")" = MIT ] ||
    { echo "$deb: the copyright file does not give the project's files as MIT" >&2; exit 1; }
  glyphs=$(filesLicence generated/glyph_table.cpp <<<"$copyright")
  unifont=$(filesLicence '*' </usr/share/doc/unifont/copyright)
  [ -n "$unifont" ] && [ "$glyphs" = "$unifont" ] ||
    { echo "$deb: the glyph data's licence is '$glyphs'; unifont's copyright file says '$unifont'" >&2; exit 1; }
  echo "copyright: MIT, the glyph data $glyphs"
}

# Each package named once in Depends.
dependsOnce() {
  local twice
  twice=$(dpkg-deb -f "$1" Depends | tr ',' '\n' | awk '{ sub(/:.*/, "", $1); print $1 }' | sort | uniq -d)
  [ -z "$twice" ] || { echo "$1 depends more than once on: $twice" >&2; exit 1; }
}

# The libraries the program loads, each among the dependencies.
dependsOnTheLibraries() {
  local depends lib
  depends=$(dpkg-deb -f "$1" Depends)
  echo "depends: $depends"
  for lib in libc6 libsdl2 libpng16; do
    grep -q "$lib" <<<"$depends" || { echo "$1 does not depend on $lib" >&2; exit 1; }
  done
}

checkDebianPackage() {
  dependsOnTheLibraries "$1"
  dependsOnce "$1"
  lintianClean "$1"
  copyrightNamesBothLicences "$1"
}
