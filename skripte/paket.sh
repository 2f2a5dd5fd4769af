#!/usr/bin/env bash
# Baut die Pakete fuer Spieler aus Release-Binaerdateien ohne Symbole:
#   dist/fuhrlog-<Fassung>-windows-x64.zip     fuhrlog.dll, fahrtenbuch.exe, LIESMICH.txt
#   dist/fuhrlog-<Fassung>-linux-x64.tar.gz    fuhrlog.so, fahrtenbuch, LIESMICH.txt
# Die Fassung kommt aus project(VERSION) in CMakeLists.txt. Den Wiedergabe-Wirt baut es mit,
# damit skripte/demo.sh die Pakete ausprobieren kann; er kommt nicht ins Paket.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel="$PWD"

skripte/abhaengigkeiten.sh

mkdir -p "$wurzel/build"
protokoll="$wurzel/build/paket-bau.log"
leise() {
  if ! "$@" >"$protokoll" 2>&1; then
    cat "$protokoll" >&2
    exit 1
  fi
}

# system, Bauordner, weitere Schalter fuer cmake
bauen() {
  local system="$1" bau="$2"
  shift 2
  echo "== Release fuer $system"
  leise cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUHRLOG_TESTS=OFF "$@"
  leise cmake --build "$bau" --target fuhrlog fahrtenbuch fuhrlog-wirt
}

packen() {
  local bau="$1" plugin="$2" programm="$3"
  local fassung strip
  fassung=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bau/CMakeCache.txt")
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$bau/CMakeCache.txt")
  cmake -DPLUGIN="$bau/plugin/$plugin" -DPROGRAMM="$bau/fahrtenbuch/$programm" \
    -DLIESMICH="$bau/paket/LIESMICH.txt" -DFASSUNG="$fassung" -DSTRIP="$strip" \
    -DZIEL="$wurzel/dist" -DARBEIT="$bau/paket/inhalt" -P paket/packen.cmake
}

bau_linux="$wurzel/build/paket-linux"
bau_windows="$wurzel/build/paket-windows"
bauen Linux "$bau_linux" -DCMAKE_CXX_COMPILER=g++
bauen Windows "$bau_windows" -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64-x86_64.cmake"

# Nur die Pakete dieses Laufs liegen danach in dist/.
rm -rf dist
packen "$bau_linux" fuhrlog.so fahrtenbuch
packen "$bau_windows" fuhrlog.dll fahrtenbuch.exe

echo "== Pakete in dist/"
for ordner in "$bau_linux/paket/inhalt"/fuhrlog-* "$bau_windows/paket/inhalt"/fuhrlog-*; do
  echo "$(basename "$ordner"):"
  (cd "$ordner" && ls -l | tail -n +2 | awk '{printf "  %10d  %s\n", $5, $9}')
done
ls -l dist | tail -n +2 | awk '{printf "%10d  %s\n", $5, $9}'
