#!/usr/bin/env bash
# Zeigt fahrtenbuch.exe in einem echten Konsolenfenster (wineconsole auf einem virtuellen
# Bildschirm, Xvfb) und haelt es als PNG fest: ein Fahrtenbuch mit "München → Rotterdam" unter
# dem Benutzerordner C:\users\Иван, darunter eine Fehlermeldung (Standardfehler). Darueber zum
# Vergleich dieselben Zeichen aus echo von cmd.
# Braucht einen X-Server und gehoert darum nicht zu ctest; skripte/abhaengigkeiten.sh konsole
# installiert Xvfb, xwd und netpbm.
#   skripte/konsole_wine.sh [FAHRTENBUCH.EXE [BILD.png]]
# Ohne Angaben: der Bau des Presets windows nach doku/konsole_wine.png.
set -euo pipefail
wurzel="$(cd "$(dirname "$0")/.." && pwd)"
programm="${1:-$wurzel/build/windows/fahrtenbuch/fahrtenbuch.exe}"
bild="${2:-$wurzel/doku/konsole_wine.png}"
[ -f "$programm" ] || { echo "$programm fehlt (cmake --build --preset windows)" >&2; exit 2; }
for noetig in Xvfb xwd xwdtopnm pnmtopng; do
  command -v "$noetig" >/dev/null || {
    echo "$noetig fehlt: skripte/abhaengigkeiten.sh konsole" >&2
    exit 2
  }
done

arbeit="$(mktemp -d)"
xvfb=""
konsole=""
aufraeumen() {
  [ -n "$konsole" ] && kill "$konsole" 2>/dev/null || true
  [ -d "$arbeit/wine" ] && WINEPREFIX="$arbeit/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Der Bildschirm vor dem ersten wine: dessen Desktop-Prozess bleibt und zeigt sonst nichts.
Xvfb -displayfd 9 -screen 0 1000x590x24 -nolisten tcp 9>"$arbeit/anzeige" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$arbeit/anzeige" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$arbeit/anzeige")"

# Ein eigenes Praefix, damit der Benutzerordner der Tests unberuehrt bleibt.
export WINEPREFIX="$arbeit/wine"
wine="$wurzel/cmake/wine-starten.sh"
"$wine" cmd /c exit >/dev/null 2>&1
# 120 Spalten, 36 Zeilen: der ganze Bericht ohne Umbruch und Rollen.
"$wine" reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d 0x00240078 /f >/dev/null
"$wine" reg add 'HKCU\Console' /v ScreenBufferSize /t REG_DWORD /d 0x01f40078 /f >/dev/null
spiel="$WINEPREFIX/drive_c/users/Иван/.fuhrlog/spiel"
mkdir -p "$spiel"
cat >"$spiel/ets2.jsonl" <<'ENDE'
{"v":1,"sid":"5a1c0e2b7d9f3a41","seq":1,"zeit":"2026-03-02T07:00:00Z","art":"auftrag","von":"München","nach":"Rotterdam","ladung":"Äpfel","masseKg":12400,"karte":"eut2/1.53"}
{"v":1,"sid":"5a1c0e2b7d9f3a41","seq":2,"zeit":"2026-03-02T16:40:00Z","art":"abgeliefert","streckeKm":838.4,"fahrzeitMinuten":580,"erloesCents":2315000,"schadenProzent":0.8}
ENDE
cp "$programm" "$WINEPREFIX/drive_c/fahrtenbuch.exe"

# Die Marke entsteht erst, wenn fahrtenbuch fertig ist; die Konsole bleibt danach offen.
cd "$WINEPREFIX/drive_c"
"$wine" wineconsole cmd /k "set USERPROFILE=C:\\users\\Иван&& echo echo: München → Rotterdam, \
C:\\users\\Иван&& C:\\fahrtenbuch.exe bericht& C:\\fahrtenbuch.exe pruefen \
C:\\users\\Иван\\Müll.jsonl& echo fertig> C:\\fertig.txt" >/dev/null 2>&1 &
konsole=$!
for _ in $(seq 600); do [ -f "$WINEPREFIX/drive_c/fertig.txt" ] && break; sleep 0.1; done
[ -f "$WINEPREFIX/drive_c/fertig.txt" ] || { echo "fahrtenbuch endete nicht in 60 s" >&2; exit 1; }
sleep 1
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$bild"
echo "$bild"
