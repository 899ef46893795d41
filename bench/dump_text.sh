#!/usr/bin/env bash
# Times `kolemdokola --dump-text` as a whole process, with its peak memory, on
# the 2 MB benchmark document and on a file of one million empty paragraphs.
# Usage: bench/dump_text.sh [BUILD_DIR]   (needs farm-bench on PATH)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$root/bench/gen_rtf.py" "$tmp/2mb.rtf"
python3 -c "import sys; open(sys.argv[1], 'w', newline='').write('{\\\\rtf1\\\\ansi\\r\\n' + '\\\\par\\r\\n' * 1000000 + '}')" "$tmp/empty1m.rtf"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for file in "$tmp/2mb.rtf" "$tmp/empty1m.rtf"; do
  echo "== $(basename "$file") ($(stat -c %s "$file") bytes)"
  farm-bench -n 9 -- "$build/bin/kolemdokola" --dump-text "$file"
done
