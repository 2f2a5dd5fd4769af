#!/usr/bin/env bash
# Die Vorfuehrung: installiert, was fehlt, baut beide Plug-ins nach dist/ und spielt die
# mitgelieferte Beispielsitzung mit dem frisch gebauten Linux-Plug-in im Wiedergabe-Wirt ab.
# Das Fahrtenbuch entsteht unter einem Demo-Heimordner im Bauordner, nie unter dem echten.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel="$PWD"

skripte/abhaengigkeiten.sh

bau_linux="$wurzel/build/demo-linux"
bau_windows="$wurzel/build/demo-windows"
mkdir -p "$wurzel/build"
protokoll="$wurzel/build/demo-bau.log"

# Die Ausgabe des Baus nur, wenn er scheitert.
leise() {
  if ! "$@" >"$protokoll" 2>&1; then
    cat "$protokoll" >&2
    exit 1
  fi
}

echo "== Linux-Plug-in und Wiedergabe-Wirt"
leise cmake -S . -B "$bau_linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DFUHRLOG_TESTS=OFF
leise cmake --build "$bau_linux" --target fuhrlog fuhrlog-wirt

echo "== Windows-Plug-in (mingw-w64)"
leise cmake -S . -B "$bau_windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$wurzel/cmake/mingw-w64-x86_64.cmake" -DFUHRLOG_TESTS=OFF
leise cmake --build "$bau_windows" --target fuhrlog

mkdir -p dist/linux dist/windows
cp "$bau_linux/plugin/fuhrlog.so" dist/linux/fuhrlog.so
cp "$bau_windows/plugin/fuhrlog.dll" dist/windows/fuhrlog.dll
echo "== Fertig zum Kopieren in den Plug-in-Ordner des Spiels:"
ls -l dist/linux/fuhrlog.so dist/windows/fuhrlog.dll

# Jeder Lauf beginnt mit leerem Demo-Heim, damit das Fahrtenbuch genau diese Sitzung zeigt.
heim="$bau_linux/demo-heim"
rm -rf "$heim"
mkdir -p "$heim"
sitzung="wirt/beispiele/sitzung.jsonl"

echo "== Beispielsitzung $sitzung (Log des Wirts)"
"$bau_linux/wirt/fuhrlog-wirt" --entferne USERPROFILE --setze "HOME=$heim" \
  dist/linux/fuhrlog.so "$sitzung"

echo "== Fahrtenbuch $heim/.fuhrlog/spiel/ets2.jsonl"
cat "$heim/.fuhrlog/spiel/ets2.jsonl"
