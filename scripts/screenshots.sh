#!/usr/bin/env bash
# Takes the README's pictures from the real program under a virtual display: the main window, a
# sales transaction, the payment editor and the question a save meets after another copy changed
# the record, each in English and in Chinese (tools/take_screenshots), and a printed invoice
# (quel --print-pdf, first page as PNG). Needs the dev build (cmake --build --preset dev).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A day-first date format, as the program needs one.
export QUEL_DATA_PASSWORD=shots-key LANG=en_GB.UTF-8
data="$work/QuelData.mdb"
"$build/quel" --new-data-file "$data" --demo --admin-password SHOTS >/dev/null
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/take_screenshots" "$data" SHOTS "$out"

invoice=$(sqlcipher "$data" "PRAGMA key = '$QUEL_DATA_PASSWORD';" \
  "select max(TMA_CODE) from TRANS_MASTER where TMA_TYPE = 'ST';" | tail -1)
"$build/quel" --print-pdf rptInvoice "$invoice" 1 --out "$work/invoice.pdf" --data "$data" >/dev/null
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/invoice.pdf" "$out/invoice"
ls "$out"
