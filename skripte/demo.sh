#!/usr/bin/env bash
# Die Vorfuehrung: baut die Pakete fuer Spieler (skripte/paket.sh), packt das Linux-Paket in
# einen leeren Ordner aus, spielt dort die mitgelieferte Beispielsitzung mit dem Plug-in aus dem
# Paket im Wiedergabe-Wirt ab und zeigt mit fahrtenbuch aus dem Paket, was dabei entstand. Das
# Windows-Paket wird ebenso unter wine ausprobiert. Das Fahrtenbuch entsteht unter einem
# Demo-Heimordner im Bauordner, nie unter dem echten.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel="$PWD"

skripte/paket.sh
fassung=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/paket-linux/CMakeCache.txt)
wirt_linux="$wurzel/build/paket-linux/wirt/fuhrlog-wirt"
wirt_windows="$wurzel/build/paket-windows/wirt/fuhrlog-wirt.exe"

echo "== Das Windows-Paket unter wine: ausgepackt, DLL im Wirt geladen, fahrtenbuch.exe gestartet"
cmake -DARCHIV="$wurzel/dist/fuhrlog-$fassung-windows-x64.zip" -DWIRT="$wirt_windows" \
  -DSKRIPT="$wurzel/wirt/beispiele/sitzung.jsonl" -DEMULATOR="$wurzel/cmake/wine-starten.sh" \
  -DZIEL="$wurzel/build/demo/windows" -DOBJDUMP=x86_64-w64-mingw32-objdump \
  -DAUSFUHR_PRUEFEN="$wurzel/tests/ausfuhr_pruefen.cmake" -P paket/ausprobieren.cmake
echo "   in Ordnung"

# Jeder Lauf beginnt mit leerem Demo-Heim und leerem Spielerordner.
demo="$wurzel/build/demo/linux"
heim="$demo/demo-heim"
rm -rf "$demo"
mkdir -p "$heim" "$demo/spieler"
tar -xzf "dist/fuhrlog-$fassung-linux-x64.tar.gz" -C "$demo/spieler"
paket="$demo/spieler/fuhrlog-$fassung-linux-x64"
echo "== Das Linux-Paket, ausgepackt nach $paket"
ls -l "$paket" | tail -n +2 | awk '{printf "  %10d  %s\n", $5, $9}'

sitzung="wirt/beispiele/sitzung.jsonl"
echo "== Beispielsitzung $sitzung mit $paket/fuhrlog.so (Log des Wirts)"
"$wirt_linux" --entferne USERPROFILE --setze "HOME=$heim" "$paket/fuhrlog.so" "$sitzung"

echo "== Fahrtenbuch $heim/.fuhrlog/spiel/ets2.jsonl"
cat "$heim/.fuhrlog/spiel/ets2.jsonl"

cd "$paket"
echo "== ./fahrtenbuch --version"
./fahrtenbuch --version
echo "== ./fahrtenbuch bericht"
env -u USERPROFILE HOME="$heim" ./fahrtenbuch bericht
echo "== ./fahrtenbuch (ohne Befehl, wie nach einem Doppelklick)"
env -u USERPROFILE HOME="$heim" ./fahrtenbuch
