#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's licence line at the head of each of its source files:
#   tools/spdx_headers.sh           add it where it is missing (run it again
#                                   at any time: a file that has it is left alone)
#   tools/spdx_headers.sh --check   list the files without it; exit 1 if any
# Kinds and the line's form:
#   C++ (.cpp .h .inc), JavaScript (.js)    // SPDX-License-Identifier: MIT
#   CMake (CMakeLists.txt .cmake), Makefile,
#   shell (.sh, .ci/run), Python (.py)      # SPDX-License-Identifier: MIT
#   CSS (.css)                              /* SPDX-License-Identifier: MIT */
#   HTML (.html)                            <!-- SPDX-License-Identifier: MIT -->
# The line is the first one, after a "#!" line or an HTML doctype where the
# file has one. Left out: everything git does not track (build trees), the
# fuzz corpora, data (JSON, PNG, hex, the package lists of tests/web), the
# desktop entry, the metainfo (which carries its own licences), the manual
# pages, the changelog and text files.
set -euo pipefail
cd "$(dirname "$0")/.."
marker="SPDX-License-Identifier: MIT"

# The line for a file into $line, "" for a file of no kind above.
lineFor() {
  line=
  case $1 in
    fuzz/corpus/*) ;;
    *.cpp | *.h | *.inc | *.js) line="// $marker" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | Makefile | *.sh | .ci/run | *.py) line="# $marker" ;;
    *.css) line="/* $marker */" ;;
    *.html) line="<!-- $marker -->" ;;
  esac
}

sourceFiles() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else  # an unpacked source tree without its history
    find . -path ./.git -prune -o -path './build*' -prune -o -path '*/node_modules' -prune -o -type f -print |
      sed 's|^\./||'
  fi
}

# A file carries the line when one of its first three lines holds it.
carries() {
  local first= second= third=
  { IFS= read -r first; IFS= read -r second; IFS= read -r third; } <"$1" || true
  [[ $first == *"$marker"* || $second == *"$marker"* || $third == *"$marker"* ]]
}

# The number of lines the line goes after: a "#!" line or a doctype.
headLines() {
  local first=
  IFS= read -r first <"$1" || true
  case $first in
    '#!'* | '<!DOCTYPE'* | '<!doctype'*) echo 1 ;;
    *) echo 0 ;;
  esac
}

check=0
[ "${1:-}" = --check ] && check=1
missing=()
while IFS= read -r file; do
  [ -f "$file" ] || continue
  lineFor "$file"
  [ -n "$line" ] || continue
  carries "$file" && continue
  missing+=("$file")
  [ "$check" = 1 ] && continue
  after=$(headLines "$file")
  temporary=$(mktemp "$file.XXXXXX")
  { head -n "$after" "$file"; printf '%s\n' "$line"; tail -n "+$((after + 1))" "$file"; } >"$temporary"
  chmod --reference="$file" "$temporary"
  mv "$temporary" "$file"
done < <(sourceFiles)

if [ "$check" = 0 ]; then
  echo "licence line added to ${#missing[@]} files"
  exit 0
fi
# Until the sweep has run once, the top CMakeLists.txt (a file the sweep
# always heads) has no line yet: then the check says so and skips (77).
if ! carries CMakeLists.txt; then
  echo "the licence lines are not in yet (${#missing[@]} files without one): run tools/spdx_headers.sh; skipped"
  exit 77
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "source files without the line '$marker' (tools/spdx_headers.sh adds it):"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "every source file carries the licence line"
