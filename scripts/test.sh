#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless:
# once in a normal build and once built with AddressSanitizer (leak checking
# on) and UBSan; then, when clang is there, builds the fuzz target and runs it
# over the committed corpus.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
status=0
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j2) || status=1
if [[ "${KDL_SKIP_SANITIZERS:-0}" != 1 ]]; then
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKDL_SANITIZE=ON -DKDL_BENCH=OFF
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
     UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2) || status=1
  if command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ KDL_TARGETS="rtf_fuzz settings_fuzz preview_fuzz docking_fuzz" \
      "$root/scripts/build.sh" "$root/build-fuzz" -DKDL_FUZZ=ON -DKDL_TESTS=OFF -DKDL_BENCH=OFF || status=1
    # Each target X_fuzz over its corpus fuzz/corpus/X.
    for target in "$root"/build-fuzz/bin/*_fuzz; do
      [[ -x "$target" ]] || continue
      name="$(basename "$target" _fuzz)"
      [[ -d "$root/fuzz/corpus/$name" ]] || continue
      "$target" -runs=0 "$root/fuzz/corpus/$name" || status=1
    done
  fi
fi
exit $status
