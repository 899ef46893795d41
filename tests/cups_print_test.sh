#!/usr/bin/env bash
# Printing to a real print queue: a CUPS daemon with a PDF queue, a topic sent
# to it as "Tiskni" prints it, and the job arriving as a PDF with the pages.
# Then, with the daemon stopped, the program has no printer and still prints
# into a PDF file. Installs and starts CUPS itself when run as root; reports a
# skip (exit 77) only where the daemon cannot run at all.
set -u
exe="$(realpath "$1")"
tmp="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

started=0
cleanup() {
  if [[ $started == 1 ]]; then
    lpadmin -x KDPDF 2>/dev/null
    pkill -x cupsd 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

if ! command -v cupsd >/dev/null || [[ ! -e /usr/lib/cups/backend/cups-pdf ]]; then
  [[ $(id -u) -eq 0 ]] || skip "CUPS is not installed and this is not root"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends cups printer-driver-cups-pdf \
    >/dev/null 2>&1 || skip "CUPS cannot be installed here"
fi
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  [[ $(id -u) -eq 0 ]] || skip "no CUPS daemon and this is not root"
  mkdir -p /run/cups
  /usr/sbin/cupsd || skip "the CUPS daemon cannot start here"
  started=1
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.2; done
  lpstat -r 2>/dev/null | grep -q "is running" || skip "the CUPS daemon does not answer"
fi
ppd="$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')"
[[ -n "$ppd" ]] || fail "no driver for the PDF queue"
lpadmin -p KDPDF -E -v cups-pdf:/ -m "$ppd" || fail "cannot add the PDF queue"
out="$(awk '/^Out / {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null)"
[[ -n "$out" ]] || out='${HOME}/PDF'
out="$(sed "s|\${HOME}|$HOME|" <<<"$out")"
anon="$(awk '/^AnonDirName / {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null)"
mkdir -p "$out"
touch "$tmp/before"
sleep 1 # file times have whole seconds on some file systems

"$exe" --print-to KDPDF --topic 9 >"$tmp/out" 2>"$tmp/err" || { cat "$tmp/err"; fail "printing to the queue failed"; }
pdf=""
for _ in $(seq 100); do
  pdf="$(find "$out" ${anon:+"$anon"} /var/spool/cups-pdf -name '*.pdf' -newer "$tmp/before" 2>/dev/null | head -1)"
  # Arrived once the queue is empty and the file reads as a whole PDF.
  if [[ -n "$pdf" ]] && [[ -z "$(lpstat -o KDPDF 2>/dev/null)" ]] && pdfinfo "$pdf" >/dev/null 2>&1; then
    break
  fi
  sleep 0.2
done
[[ -n "$pdf" ]] || fail "no PDF arrived from the queue"
# The queue's converter re-encodes the fonts, so its text does not read back;
# the job must have the pages the same topic has in a PDF file of our own.
"$exe" --print-pdf "$tmp/direct.pdf" --topic 9 2>/dev/null || fail "no PDF file of the same topic"
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
[[ "$(pages "$pdf")" == "$(pages "$tmp/direct.pdf")" && "$(pages "$pdf")" -ge 2 ]] \
  || fail "the job has $(pages "$pdf") pages, the document $(pages "$tmp/direct.pdf")"
echo "queue KDPDF printed $pdf"

# Without a daemon: no printer installed, and a PDF file still works.
if [[ $started == 1 ]]; then
  pkill -x cupsd; started=0
  sleep 0.5
  "$exe" --print-pdf "$tmp/fallback.pdf" --topic 9 2>"$tmp/err" || { cat "$tmp/err"; fail "no PDF without CUPS"; }
  pdftotext "$tmp/fallback.pdf" - | grep -q "Strana 1" || fail "the fallback PDF lacks its footer"
fi
echo "cups printing ok"
