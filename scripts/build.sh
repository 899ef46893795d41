#!/usr/bin/env bash
# build.sh [DIR] [extra cmake args...]: configures and builds into DIR (default build/).
# A folder configured with other arguments (or another compiler) is configured
# afresh, so that a sanitizer build never runs silently without its sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"; shift || true
wanted="$* CC=${CC:-} CXX=${CXX:-}"
stamp="$dir/.kdl-configured-with"
if [[ -f "$dir/build.ninja" && -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
  :
else
  rm -rf "$dir"
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  printf '%s' "$wanted" >"$stamp"
fi
# KDL_TARGETS names the targets to build (all when empty).
targets=()
for t in ${KDL_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
