#!/usr/bin/env bash
# The arrows between the libraries point one way: each folder may include only
# the folders listed for it (besides itself). Mirrors the links in CMake.
set -u
root="$1"
declare -A allowed=(
  [platform]=""
  [layouts]=""
  [controls]="platform"
  [docking]="platform"
  [menus]="platform docking layouts"
  [print]="platform layouts"
  [preview]="platform print layouts controls"
  [search]="platform"
  [app]="platform layouts controls docking menus print preview search"
)
failures=0
for folder in "${!allowed[@]}"; do
  [[ -d "$root/$folder" ]] || continue
  while IFS= read -r line; do
    file="${line%%:*}"
    target="$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$line")"
    [[ "$target" == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "FAIL ${file#$root/} includes $target/, which $folder/ may not use"
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$root/$folder" --include='*.h' --include='*.cpp')
done
[[ $failures -eq 0 ]] && echo "layering ok"
[[ $failures -eq 0 ]]
