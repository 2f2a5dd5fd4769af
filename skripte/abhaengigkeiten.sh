#!/usr/bin/env bash
# Installiert aus Debians Paketen, was zum Bauen und Pruefen fehlt; tut nichts, wenn alles da ist.
# Mit "tabelle" nur, was skripte/tabelle_pruefen.sh dazu braucht: LibreOffice ist gross und
# langsam zu installieren und gehoert darum nicht zum gewoehnlichen Bau.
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
  # Systemaufrufe des Plug-ins beobachten (Dauerhaftigkeit, auch unter wine) und die Spur pruefen
  strace python3
)
# Die CSV fuer Tabellenkalkulationen in LibreOffice Calc oeffnen und zuruecklesen
tabelle=(libreoffice-calc-nogui python3)

case "${1:-}" in
  "") ;;
  tabelle) pakete=("${tabelle[@]}") ;;
  *) echo "Aufruf: $0 [tabelle]" >&2; exit 2 ;;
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
