#!/usr/bin/env bash
# The command line: help, version, bad options, --topic with --screenshot, --dump-text.
set -u
exe="$(realpath "$1")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
failures=0
passes=0
check() { # name expected-exit-code command...
  local name="$1" want="$2"; shift 2
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$tmp/err"; failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
expect_text() { # name file text
  if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: '$3' not in output"; cat "$2"; failures=$((failures + 1)); else passes=$((passes + 1)); fi
}

check help 0 "$exe" --help
expect_text help-lists-topic "$tmp/out" "--topic N"
check version 0 "$exe" --version
expect_text version "$tmp/out" "kolemdokola "
for bad in "--bogus" "--topic" "--topic 62" "--topic -1" "--topic x" "--screenshot"; do
  # shellcheck disable=SC2086
  check "bad: $bad" 2 "$exe" $bad
  expect_text "bad message: $bad" "$tmp/err" "kolemdokola:"
done
# The documents come from data/ beside the executable, whatever the working
# folder: the real program's picture of topic 9 differs from that of a copy
# of the program without data/, and that copy shows no document even when the
# working folder has one.
pushd "$tmp" >/dev/null; check screenshot 0 "$exe" --topic 9 --screenshot "$tmp/shot.png"; popd >/dev/null
if [[ "$(head -c 8 "$tmp/shot.png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]]; then
  echo "FAIL screenshot is not a PNG"; failures=$((failures + 1))
fi
mkdir -p "$tmp/bare"
cp "$exe" "$tmp/bare/kolemdokola"
pushd "$tmp" >/dev/null; check screenshot-no-data 0 "$tmp/bare/kolemdokola" --topic 9 --screenshot "$tmp/nodata.png"; popd >/dev/null
pushd "$(dirname "$exe")" >/dev/null; check screenshot-cwd-data 0 "$tmp/bare/kolemdokola" --topic 9 --screenshot "$tmp/cwd.png"; popd >/dev/null
if cmp -s "$tmp/shot.png" "$tmp/nodata.png"; then
  echo "FAIL the program's window looks the same with and without its documents"; failures=$((failures + 1))
fi
if ! cmp -s "$tmp/nodata.png" "$tmp/cwd.png"; then
  echo "FAIL documents were read from the working folder"; failures=$((failures + 1))
fi
check screenshot-unwritable 1 "$exe" --screenshot "$tmp/no/such/dir/shot.png"
printf '{\\rtf1\\ansi\\ansicpg1250 P\\'"'"'f8\\'"'"'edli\\'"'"'9a \\'"'"'9elu\\'"'"'9dou\\'"'"'e8k\\'"'"'fd k\\'"'"'f9\\'"'"'f2\\par}' >"$tmp/doc.rtf"
check dump-text 0 "$exe" --dump-text "$tmp/doc.rtf"
expect_text dump-text-czech "$tmp/out" "Příliš žluťoučký kůň"
check dump-text-missing 1 "$exe" --dump-text "$tmp/missing.rtf"
expect_text dump-text-missing-message "$tmp/err" "Cannot open file"

# --print-pdf: the shown topic's pages as "Tiskni" prints them, into a PDF file.
check print-pdf 0 "$exe" --print-pdf "$tmp/heroin.pdf" --topic 9
if command -v pdftotext >/dev/null; then
  pdftotext "$tmp/heroin.pdf" "$tmp/heroin.txt"
  expect_text print-pdf-czech "$tmp/heroin.txt" "Heroin"
  expect_text print-pdf-footer "$tmp/heroin.txt" "Strana 1"
  if [[ "$(grep -c 'Strana' "$tmp/heroin.txt")" -lt 2 ]]; then
    echo "FAIL print-pdf: fewer than two pages"; failures=$((failures + 1))
  fi
fi
check print-pdf-file 0 "$exe" --print-pdf "$tmp/doc.pdf" "$tmp/doc.rtf"
check print-pdf-missing 1 "$exe" --print-pdf "$tmp/missing.pdf" "$tmp/missing.rtf"
expect_text print-pdf-missing-message "$tmp/err" "Cannot open file"
if ls "$tmp"/*missing* "$tmp"/.missing* >/dev/null 2>&1; then
  echo "FAIL print-pdf left a partial file behind"; failures=$((failures + 1))
fi
check print-pdf-unwritable 1 "$exe" --print-pdf "$tmp/no/such/dir/out.pdf" --topic 0
check print-pdf-both 2 "$exe" --print-pdf "$tmp/x.pdf" --topic 1 "$tmp/doc.rtf"

# --search: the ranked topics as "topic<TAB>caption<TAB>hits" lines; exit 1 when nothing is found.
check search 0 "$exe" --search "LYSOHLAVKA kopinata"
if [[ "$(head -n1 "$tmp/out")" != $'27\tLysohlávka kopinatá\t'* ]]; then
  echo "FAIL search: first line is '$(head -n1 "$tmp/out")'"; failures=$((failures + 1))
fi
if grep -qvE $'^[0-9]+\t[^\t]+\t[1-9][0-9]*$' "$tmp/out"; then
  echo "FAIL search: a line is not topic, caption, hits"; cat "$tmp/out"; failures=$((failures + 1))
fi
check search-other-name 0 "$exe" --search "pernik"
expect_text search-other-name-topic "$tmp/out" $'20\tMetamfetamin\t'
check search-nothing 1 "$exe" --search "xyzzyqq"
if [[ -s "$tmp/out" ]]; then echo "FAIL search-nothing printed results"; failures=$((failures + 1)); fi
check search-empty 1 "$exe" --search ""
check search-no-text 2 "$exe" --search
check find-without-topic 2 "$exe" --find "heroin"
# --topic N --find TEXT starts with the first hit selected: the picture shows the selection.
check find-topic 0 "$exe" --topic 20 --screenshot "$tmp/plain20.png"
check find-topic-text 0 "$exe" --topic 20 --find "PERVITIN" --screenshot "$tmp/find20.png"
if cmp -s "$tmp/plain20.png" "$tmp/find20.png"; then
  echo "FAIL --find selected nothing"; failures=$((failures + 1))
fi

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
