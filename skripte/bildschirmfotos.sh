#!/usr/bin/env bash
# Erneuert die Bildschirmfotos des HTML-Berichts in doku/ (headless Chromium, ohne Netz): ein
# Fahrtenbuch mit 200 Auftraegen ueber neun Monate und eines mit 100.000 Datensaetzen.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target fahrtenbuch fahrtenbuch_beispiel >/dev/null
bau=build/linux/fahrtenbuch
export TZ=Europe/Berlin
fahrtenbuch/tests/html_im_browser.sh chromium "$bau/fahrtenbuch" "$bau/fahrtenbuch_beispiel" \
  doku/bericht.png --neun-monate
# Dreizehn Jahre Monate: erst weit unten beginnt die Liste mit dem Hinweis auf ihre Grenze.
FENSTER_HOEHE=5200 fahrtenbuch/tests/html_im_browser.sh chromium "$bau/fahrtenbuch" \
  "$bau/fahrtenbuch_beispiel" doku/bericht_100000.png --datensaetze 100000
