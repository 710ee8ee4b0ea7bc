#!/usr/bin/env bash
# Formats every C and C++ source git tracks in place, in the style of .clang-format. With
# --check it changes nothing: it names every source that is not formatted so and exits 1
# when there is any (the test Format.EveryTrackedSourceIsFormatted runs it so).
#
# The tree is formatted with clang-format 14, Debian's clang-format (scripts/install-deps.sh
# installs it); other versions break some lines differently, so they are refused.
# CLANG_FORMAT names the program (clang-format by default).
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "$#:${1-}" in
  0:) ;;
  1:--check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

program=${CLANG_FORMAT:-clang-format}
if ! version=$("$program" --version 2>/dev/null); then
  echo "format: $program not found (bash scripts/install-deps.sh installs clang-format)" >&2
  exit 1
fi
if [[ ! $version =~ version\ 14\. ]]; then
  echo "format: the tree is formatted with clang-format 14; $program is $version" >&2
  exit 1
fi

# The sources, NUL-separated: those git tracks, or outside a git checkout every one in the
# tree but in hidden folders and CMake build folders (those holding a CMakeCache.txt).
sources() {
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    git ls-files -z -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp'
  else
    find . \( -name '.?*' -o -exec test -e '{}/CMakeCache.txt' \; \) -prune -o -type f \
      \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print0 | sed -z 's|^\./||'
  fi
}

jobs=$(nproc)
if ! $check; then
  sources | xargs -0 -r -n 25 -P "$jobs" "$program" -i --style=file
  exit 0
fi

# clang-format's dry run fails for a file it would change.
unformatted=$(sources | xargs -0 -r -n 25 -P "$jobs" sh -c \
  'for f; do "$0" --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$program" | sort)
if [ -n "$unformatted" ]; then
  while read -r file; do echo "$file: not formatted"; done <<< "$unformatted"
  echo "format: $(wc -l <<< "$unformatted") file(s) not formatted; bash scripts/format.sh formats them"
  exit 1
fi
echo "format: every source is formatted"
