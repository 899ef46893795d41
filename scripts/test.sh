#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
# once in a normal build and once built with AddressSanitizer and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
status=0
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2) || status=1
if [[ "${KDL_SKIP_SANITIZERS:-0}" != 1 ]]; then
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKDL_SANITIZE=ON -DKDL_BENCH=OFF
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j2) || status=1
fi
exit $status
