#!/usr/bin/env bash
# Erneuert die Bildschirmfotos des HTML-Berichts in doku/ (headless Chromium, ohne Netz, die ganze
# Seite): 200 Auftraege ueber neun Monate, 100.000 Datensaetze ueber dreizehn Jahre, beide Spiele
# in einem Bericht und die 200 Auftraege auf einem Telefon (420 px breit).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target fahrtenbuch fahrtenbuch_beispiel >/dev/null
bau=$PWD/build/linux/fahrtenbuch
export TZ=Europe/Berlin
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
foto() { python3 fahrtenbuch/tests/html_im_browser.py bild chromium "$@"; }

spiel=$arbeit/heim/.fuhrlog/spiel
mkdir -p "$spiel"
"$bau/fahrtenbuch_beispiel" "$spiel/ets2.jsonl" --neun-monate
"$bau/fahrtenbuch_beispiel" "$spiel/ats.jsonl" --neun-monate ats/1.53
"$bau/fahrtenbuch_beispiel" "$arbeit/viele.jsonl" --datensaetze 100000
"$bau/fahrtenbuch" html "$spiel/ets2.jsonl" -o "$arbeit/bericht.html"
"$bau/fahrtenbuch" html "$arbeit/viele.jsonl" -o "$arbeit/viele.html"
HOME=$arbeit/heim USERPROFILE=$arbeit/heim "$bau/fahrtenbuch" html -o "$arbeit/beide.html"

foto "$arbeit/bericht.html" doku/bericht.png
foto "$arbeit/viele.html" doku/bericht_100000.png
foto "$arbeit/beide.html" doku/bericht_beide.png
foto "$arbeit/bericht.html" doku/bericht_telefon.png 420
