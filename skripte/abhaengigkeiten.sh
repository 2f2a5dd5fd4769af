#!/usr/bin/env bash
# Installiert aus Debians Paketen, was zum Bauen und Pruefen fehlt; tut nichts, wenn alles da ist.
# Mit "tabelle" nur, was skripte/tabelle_pruefen.sh dazu braucht: LibreOffice ist gross und
# langsam zu installieren und gehoert darum nicht zum gewoehnlichen Bau. Mit "konsole", was
# skripte/konsole_wine.sh fuer sein Bildschirmfoto eines Konsolenfensters braucht.
set -euo pipefail

pakete=(
  cmake ninja-build g++ make binutils
  nlohmann-json3-dev googletest libgtest-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64
  # fahrtenbuch: Befehlszeile, Formatierung, Benchmark, Browsertest des HTML-Berichts
  libcli11-dev libfmt-dev libbenchmark-dev chromium fonts-dejavu-core
  # Messungen: simdjson als allgemeiner SIMD-Parser zum Vergleich (nie im Plug-in)
  libsimdjson-dev
  # Fuzzing mit libFuzzer
  clang libclang-rt-14-dev
  # Messungen: GNU time fuer den Spitzenspeicher
  time
  # Paket fuer Spieler: zip auspacken, Fassungsressource zuruecklesen (wrestool)
  unzip icoutils
  # Systemaufrufe des Plug-ins beobachten (Dauerhaftigkeit, auch unter wine) und die Spur pruefen;
  # python3 steuert auch Chromium im Browsertest des HTML-Berichts
  strace python3
  # Ortszeit der Tests (Europe/Berlin), auch fuer die Nachzaehlung der Auswertungen in Python
  tzdata
)
# Die CSV fuer Tabellenkalkulationen in LibreOffice Calc oeffnen und zuruecklesen
tabelle=(libreoffice-calc-nogui python3)
# Ein virtueller X-Bildschirm, sein Abzug (xwd) und dessen Wandlung in PNG
konsole=(xvfb x11-apps netpbm wine64)

case "${1:-}" in
  "") ;;
  tabelle) pakete=("${tabelle[@]}") ;;
  konsole) pakete=("${konsole[@]}") ;;
  *) echo "Aufruf: $0 [tabelle | konsole]" >&2; exit 2 ;;
esac

fehlend=()
for paket in "${pakete[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed"; then
    fehlend+=("$paket")
  fi
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

echo "Installiere: ${fehlend[*]}"
als_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Als root ausfuehren oder sudo einrichten." >&2; exit 1; }
  als_root=(sudo)
fi
"${als_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${fehlend[@]}" >/dev/null
