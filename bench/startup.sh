#!/usr/bin/env bash
# Times whole-program start-up to the first document shown and painted:
# `kolemdokola --screenshot` run N times (default 15), median in milliseconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/bin/kolemdokola}"
n="${2:-15}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
times=()
for ((i = 0; i < n; i++)); do
  start=$(date +%s%N)
  "$exe" --screenshot "$tmp/s.png" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "start-up median %d ms over %d runs (min %d, max %d)\n", a[int((NR+1)/2)], NR, a[1], a[NR]}'
