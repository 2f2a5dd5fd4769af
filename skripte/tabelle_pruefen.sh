#!/usr/bin/env bash
# Oeffnet die CSV von "fahrtenbuch csv --tabelle" in LibreOffice Calc (headless, deutsche
# Spracheinstellung) und liest das Ergebnis zurueck: jeder Wert in seiner Spalte, Umlaute heil,
# Zahlen als Zahlen, Zeiten als Datum und ihr Abstand zu UTC als Zahl, und alles gleich dem, was
# im Fahrtenbuch steht (verglichen mit der CSV fuer Skripte). Nicht Teil von skripte/pruefen.sh: LibreOffice ist gross und langsam
# zu installieren, und die Bytes der Tabelle legt dort schon fahrtenbuch_ausgaben_wie_erwartet
# fest; dieses Skript prueft, dass eine echte Tabellenkalkulation diese Bytes so liest wie
# gemeint. Noetig nach jeder Aenderung an fahrtenbuch/darstellung/csv.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."

skripte/abhaengigkeiten.sh tabelle

cmake --preset linux >/dev/null
cmake --build --preset linux --target fahrtenbuch fahrtenbuch_beispiel >/dev/null
bau=build/linux/fahrtenbuch
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
export TZ=Europe/Berlin

for art in --neun-monate --boese; do
  name=${art#--}
  "$bau/fahrtenbuch_beispiel" "$arbeit/$name.jsonl" "$art"
  "$bau/fahrtenbuch" csv --tabelle "$arbeit/$name.jsonl" -o "$arbeit/$name-tabelle.csv"
  "$bau/fahrtenbuch" csv "$arbeit/$name.jsonl" -o "$arbeit/$name-skript.csv"
  # Trenner Semikolon (59), Textbegrenzer " (34), UTF-8 (76), ab Zeile 1, Sprache Deutsch (1031).
  timeout 300 soffice --headless "-env:UserInstallation=file://$arbeit/profil" \
    --infilter="CSV:59,34,76,1,,1031" --convert-to fods --outdir "$arbeit" \
    "$arbeit/$name-tabelle.csv" >"$arbeit/soffice.log" 2>&1 || {
    cat "$arbeit/soffice.log" >&2; exit 1; }
  python3 - "$arbeit/$name-tabelle.fods" "$arbeit/$name-skript.csv" <<'PY'
import csv, sys, xml.etree.ElementTree as ET
from datetime import datetime, timezone
from zoneinfo import ZoneInfo

NS = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0"}
T, O = "{%s}" % NS["table"], "{%s}" % NS["office"]
fods, skript = sys.argv[1], sys.argv[2]

def zellen(zeile):
    liste = []
    for zelle in zeile.findall("table:table-cell", NS):
        text = "\n".join("".join(p.itertext()) for p in zelle.findall("{urn:oasis:names:tc:opendocument:xmlns:text:1.0}p"))
        eintrag = (zelle.get(O + "value-type"), zelle.get(O + "value") or zelle.get(O + "date-value"), text)
        liste += [eintrag] * int(zelle.get(T + "number-columns-repeated", "1"))
    while liste and liste[-1][0] is None and not liste[-1][2]:
        liste.pop()
    return liste

zeilen = [zellen(z) for z in ET.parse(fods).findall(".//table:table-row", NS)]
zeilen = [z for z in zeilen if z]
with open(skript, newline="", encoding="utf-8") as datei:
    erwartet = list(csv.DictReader(datei))

fehler = []
def pruefe(bedingung, text):
    if not bedingung:
        fehler.append(text)

titel = [z[2] for z in zeilen[0]]
pruefe(titel == ["Angenommen", "Angenommen UTC-Versatz h", "Von", "Nach", "Ladung", "Masse kg",
                 "Spielfassung", "Ergebnis", "Beendet", "Beendet UTC-Versatz h", "Strecke km",
                 "Fahrzeit min", "Erlös", "Währung", "Schaden %"], f"Titel: {titel}")
pruefe(len(zeilen) - 1 == len(erwartet), f"{len(zeilen) - 1} Zeilen statt {len(erwartet)}")
berlin = ZoneInfo("Europe/Berlin")
def ortszeit(utc):
    return datetime.strptime(utc, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).astimezone(berlin).strftime("%Y-%m-%dT%H:%M:%S")
def versatz(utc):
    ort = datetime.strptime(utc, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=timezone.utc).astimezone(berlin)
    return ort.utcoffset().total_seconds() / 3600

spalten = {  # Spalte der Tabelle: (Feld der Skript-CSV, Umrechnung)
    5: ("masseKg", float), 10: ("streckeKm", float), 11: ("fahrzeitMinuten", float),
    12: ("erloesCents", lambda c: int(c) / 100), 14: ("schadenProzent", float)}
for nummer, (zeile, soll) in enumerate(zip(zeilen[1:], erwartet), start=2):
    pruefe(len(zeile) <= 15, f"Zeile {nummer}: {len(zeile)} Spalten")
    zeile += [(None, None, "")] * (15 - len(zeile))
    for spalte, feld in ((2, "von"), (3, "nach"), (4, "ladung")):
        text = soll[feld]
        if text[:1] in ("=", "+", "-", "@", "\t", "\r"):
            text = "'" + text
        pruefe(zeile[spalte][2] == text.replace("\r\n", "\n"), f"Zeile {nummer}: {zeile[spalte][2]!r} statt {text!r}")
    for spalte, (feld, umrechnen) in spalten.items():
        if soll[feld] == "":
            pruefe(zeile[spalte][0] is None, f"Zeile {nummer}, Spalte {spalte}: {zeile[spalte]} statt leer")
            continue
        typ, wert, _ = zeile[spalte]
        pruefe(typ == "float" and abs(float(wert) - umrechnen(soll[feld])) < 1e-9,
               f"Zeile {nummer}, Spalte {spalte}: {zeile[spalte]} statt {soll[feld]}")
    for spalte, feld in ((0, "angenommen"), (8, "beendet")):
        # Der Abstand zu UTC daneben ist eine Zahl; Zeit - Abstand/24 ist die Zeit des Fahrtenbuchs.
        if soll[feld]:
            typ, wert, _ = zeile[spalte + 1]
            pruefe(typ == "float" and float(wert) == versatz(soll[feld]),
                   f"Zeile {nummer}, Spalte {spalte + 1}: {zeile[spalte + 1]} statt {versatz(soll[feld])}")
        typ, wert, _ = zeile[spalte]
        # Um Mitternacht nennt Calc nur das Datum.
        if wert and "T" not in wert:
            wert += "T00:00:00"
        if soll[feld]:
            pruefe((typ, wert) == ("date", ortszeit(soll[feld])),
                   f"Zeile {nummer}, Spalte {spalte}: {zeile[spalte]} statt {ortszeit(soll[feld])}")
if fehler:
    print("\n".join(fehler[:20]), file=sys.stderr)
    sys.exit(1)
print(f"{fods}: {len(erwartet)} Zeilen, jede Zahl eine Zahl, jede Zeit ein Datum mit ihrem Abstand zu UTC, Texte heil")
PY
done
echo "LibreOffice liest die Tabelle wie gemeint."
