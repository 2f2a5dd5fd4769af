#!/bin/sh
# Liest die Ausgabe des laufenden Wiedergabe-Wirts mit; sobald das Plug-in den dritten Datensatz
# bestaetigt hat (es haelt die Sperre des Fahrtenbuchs also), ruft es fahrtenbuch retten --ja.
# Dessen Rueckgabe und Meldung gehen nach ergebnis, der Rest der Wirtsausgabe wird gelesen.
#   retten_spiel_laeuft.sh ERGEBNIS DATEI [EMULATOR] FAHRTENBUCH  (Standardeingabe: der Wirt)
ergebnis=$1
datei=$2
shift 2
gerufen=0
while IFS= read -r zeile; do
    case $zeile in
        *"Datensatz 3 bestaetigt"*)
            "$@" retten --ja "$datei" >"$ergebnis.aus" 2>"$ergebnis.fehler"
            echo $? >"$ergebnis"
            gerufen=1
            break
            ;;
    esac
done
cat >/dev/null
[ "$gerufen" = 1 ]
