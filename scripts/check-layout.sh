#!/usr/bin/env bash
# Checks the layout's two rules on the sources:
# - the core folders hold no Qt: none of their files includes a Qt header or a file of qt/;
# - no include runs up: a folder includes only folders below it in the order below (a folder
#   may include itself), and qt/links never includes qt/windows.
# Prints each offending include and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# From the bottom up.
floors=(types files nmea sources measure polar polarfiles simulator performance displays
        calibration control qt/links qt/windows app)

floor_of() {
  local path=$1 i
  for ((i = ${#floors[@]} - 1; i >= 0; i--)); do
    case $path in "${floors[$i]}"/*) echo "$i"; return ;; esac
  done
  echo -1
}

status=0
while IFS= read -r file; do
  here=$(floor_of "$file")
  [ "$here" -ge 0 ] || continue
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^#include\ \<Q ]] && [ "$here" -lt "$(floor_of qt/links/x)" ]; then
      echo "$file:$number: a core file includes Qt: $text"
      status=1
    elif [[ $text =~ ^#include\ \"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      there=$(floor_of "$target")
      if [ "$there" -gt "$here" ]; then
        echo "$file:$number: includes upward: $text"
        status=1
      fi
    fi
  done < <(grep -n '^#include' "$file" || true)
done < <(git ls-files '*.h' '*.cpp' | grep -v '^tests/\|^bench/')

[ "$status" -eq 0 ] && echo "layout: no Qt in the core, no include running up"
exit "$status"
