#!/usr/bin/env bash
# Times `kolemdokola --search` as a whole process (start-up, reading all 62
# documents, building the index, one query, printing): one word, a word
# without diacritics, three words. Target: under 150 ms median wall time.
# Usage: bench/search_cli.sh [BUILD_DIR]   (needs farm-bench on PATH)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
for query in "kokain" "ucinky" "alkohol jatra srdce"; do
  echo "== --search \"$query\""
  farm-bench -n 9 -- "$build/bin/kolemdokola" --search "$query"
done
