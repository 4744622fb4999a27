#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Velmora is GPL-3.0-or-later, and each of its source files says so in its first line (after a
# script's #! line): "// SPDX-License-Identifier: GPL-3.0-or-later" in C++ files, the same after
# "#" in CMake files and shell scripts. Data, documents and desktop files carry none.
#
# Usage: bash scripts/license-headers.sh          adds the line to every source file without it
#        bash scripts/license-headers.sh --check  names those files and fails if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.cpp|*.h) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  first="$(head -n 1 "$file")"
  if [[ "$first" == '#!'* ]]; then
    [ "$(sed -n 2p "$file")" = "$line" ] && continue
  else
    [ "$first" = "$line" ] && continue
  fi
  missing+=("$file")
  [ "${1:-}" = --check ] && continue
  if [[ "$first" == '#!'* ]]; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(find CMakeLists.txt src tests bench scripts desktop \
           \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.sh' \) -print0 | sort -z)

if [ "${1:-}" = --check ] && [ ${#missing[@]} -gt 0 ]; then
  printf 'no licence line (run scripts/license-headers.sh): %s\n' "${missing[@]}" >&2
  exit 1
fi
exit 0
