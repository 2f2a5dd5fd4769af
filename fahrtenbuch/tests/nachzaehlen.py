#!/usr/bin/env python3
"""Zaehlt Fahrtenbuecher unabhaengig von fahrtenbuch nach und vergleicht mit seinem Bericht.

Aufruf: nachzaehlen.py FAHRTENBUCH [--emulator PROGRAMM] DATEI...

Eigener Weg: die Zeilen mit json gelesen, Monate und Jahre in Europe/Berlin mit zoneinfo,
Summen exakt als Bruch, die Schreibweise nach den Regeln des Berichts. Verglichen werden die
Zeilen ohne Rueckgabe auf die Spaltenbreite (Leerraum zusammengefasst). Fuer "ats" zweimal: in
Meilen und Pfund und mit --metrisch. Ebenso der HTML-Bericht: seine Kacheln zu Strecke und Erloes
je km oder Meile und die Tabellen der Ertraege und Bestenlisten.
"""

import argparse
import datetime
import html.parser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zoneinfo
from collections import defaultdict
from fractions import Fraction

BERLIN = zoneinfo.ZoneInfo("Europe/Berlin")
PFEIL = " \u2192 "
KM_JE_MEILE = Fraction("1.609344")
KG_JE_PFUND = Fraction("0.45359237")
WAEHRUNG = {"eut2": "EUR", "ats": "USD"}
ZEICHEN = {"eut2": "\u20ac", "ats": "$"}
PLAETZE = 5


def ortszeit(text):
    utc = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ")
    return utc.replace(tzinfo=datetime.timezone.utc).astimezone(BERLIN)


def gruppiert(ganz):
    zeichen = "-" if ganz < 0 else ""
    return zeichen + f"{abs(ganz):,}".replace(",", ".")


def zahl(wert, stellen):
    """Deutsch, auf stellen Nachkommastellen gerundet (halb zur geraden Ziffer)."""
    skaliert = round(Fraction(wert) * 10**stellen)
    if stellen == 0:
        return gruppiert(skaliert)
    ganz, rest = divmod(abs(skaliert), 10**stellen)
    zeichen = "-" if skaliert < 0 else ""
    return f"{zeichen}{gruppiert(ganz)},{rest:0{stellen}d}"


def betrag(cents):
    return gruppiert(cents // 100) if cents % 100 == 0 else zahl(Fraction(cents, 100), 2)


def dauer(minuten):
    stunden = minuten // 60
    if stunden >= 100:
        return f"{gruppiert(stunden // 24)} Tage {stunden % 24} h"
    return f"{gruppiert(stunden)} h {minuten % 60:02d} min"


class Einheit:
    def __init__(self, meilen):
        self.strecke = "mi" if meilen else "km"
        self.masse = "lb" if meilen else "kg"
        self.meilen = meilen

    def weg(self, km):
        return zahl(km / KM_JE_MEILE if self.meilen else km, 1)

    def gewicht(self, kg):
        return zahl(Fraction(kg) / KG_JE_PFUND if self.meilen else kg, 0)

    def satz(self, km, cents):
        if km <= 0:
            return "-"
        je_km = Fraction(cents) / km / 100
        return zahl(je_km * KM_JE_MEILE if self.meilen else je_km, 2)


def fahrten_lesen(pfad):
    """Auftrag und Abschluss zu Fahrten, wie ein Mensch das Fahrtenbuch liest."""
    fahrten, offen = [], None
    with open(pfad, encoding="utf-8") as datei:
        for nummer, zeile in enumerate(datei, 1):
            satz = json.loads(zeile)
            if satz["art"] == "auftrag":
                if offen:
                    offen["ausgang"] = "ohneAbschluss"
                    fahrten.append(offen)
                offen = dict(satz, mitAuftrag=True, ausgang="offen")
            elif satz["art"] in ("abgeliefert", "abgebrochen"):
                fahrt = offen if offen else {"mitAuftrag": False}
                fahrt.update(ausgang=satz["art"], ende=satz["zeit"], werte=satz, zeile=nummer)
                fahrten.append(fahrt)
                offen = None
    if offen:
        fahrten.append(offen)
    return fahrten


def neue_summe():
    return {"angenommen": 0, "abgeliefert": 0, "abgebrochen": 0, "km": Fraction(0),
            "minuten": 0, "cents": 0, "satz_km": Fraction(0), "satz_cents": 0}


def ablieferung_zaehlen(summe, werte):
    summe["abgeliefert"] += 1
    km = Fraction(str(werte["streckeKm"]))
    summe["km"] += km
    summe["minuten"] += werte["fahrzeitMinuten"]
    summe["cents"] += werte["erloesCents"]
    summe["satz_km"] += km
    summe["satz_cents"] += werte["erloesCents"]


def zaehlen(fahrten):
    monate = defaultdict(neue_summe)
    jahre = defaultdict(neue_summe)
    for fahrt in fahrten:
        if fahrt["mitAuftrag"]:
            angenommen = ortszeit(fahrt["zeit"])
            monate[angenommen.strftime("%Y-%m")]["angenommen"] += 1
            jahre[angenommen.strftime("%Y")]["angenommen"] += 1
        if fahrt["ausgang"] in ("abgeliefert", "abgebrochen"):
            ende = ortszeit(fahrt["ende"])
            for summe in (monate[ende.strftime("%Y-%m")], jahre[ende.strftime("%Y")]):
                if fahrt["ausgang"] == "abgebrochen":
                    summe["abgebrochen"] += 1
                else:
                    ablieferung_zaehlen(summe, fahrt["werte"])
    gesamt = neue_summe()
    for summe in jahre.values():
        for schluessel, wert in summe.items():
            gesamt[schluessel] += wert
    return monate, jahre, gesamt


def ertraege(fahrten, name):
    zeilen = defaultdict(lambda: dict(neue_summe(), name=""))
    for fahrt in fahrten:
        if not fahrt["mitAuftrag"]:
            continue
        zeile = zeilen[name(fahrt)]
        zeile["name"] = name(fahrt)
        zeile["angenommen"] += 1
        if fahrt["ausgang"] == "abgeliefert":
            ablieferung_zaehlen(zeile, fahrt["werte"])
    geliefert = [z for z in zeilen.values() if z["abgeliefert"] > 0]
    return sorted(geliefert, key=lambda z: (-z["cents"], z["name"].encode()))[:PLAETZE]


def strecke(fahrt):
    return fahrt["von"] + PFEIL + fahrt["nach"]


def erwartet(fahrten, spiel, einheit):
    """Die Zeilen, die der Bericht zeigen muss, je Abschnitt."""
    waehrung = WAEHRUNG[spiel]
    monate, jahre, gesamt = zaehlen(fahrten)
    abschnitte = {}
    abschnitte["Ablieferungen"] = [
        f"Strecke {einheit.weg(gesamt['km'])} {einheit.strecke}",
        f"Fahrzeit {dauer(gesamt['minuten'])}",
        f"Erloes {betrag(gesamt['cents'])} {waehrung}",
        f"Erloes je {einheit.strecke} "
        f"{einheit.satz(gesamt['satz_km'], gesamt['satz_cents'])} {waehrung}/{einheit.strecke}",
    ]
    abschnitte["Monate"] = [
        f"{monat} {s['angenommen']} {s['abgeliefert']} {s['abgebrochen']} "
        f"{einheit.weg(s['km'])} {dauer(s['minuten'])} {betrag(s['cents'])}"
        for monat, s in sorted(monate.items())]
    abschnitte["Jahre"] = [
        f"{jahr} {s['angenommen']} {s['abgeliefert']} {einheit.weg(s['km'])} "
        f"{betrag(s['cents'])} {einheit.satz(s['satz_km'], s['satz_cents'])}"
        for jahr, s in sorted(jahre.items())]
    for titel, name in (("Eintraeglichste Strecken", strecke),
                        ("Eintraeglichste Ladungen", lambda f: f["ladung"])):
        abschnitte[titel] = [
            f"{platz}. {z['name']} {z['abgeliefert']} {betrag(z['cents'])} "
            f"{einheit.weg(z['km'])} {einheit.satz(z['satz_km'], z['satz_cents'])}"
            for platz, z in enumerate(ertraege(fahrten, name), 1)]
    geliefert = [f for f in fahrten if f["mitAuftrag"] and f["ausgang"] == "abgeliefert"]
    for titel, wert, erloes_zuerst in (
            ("Bestbezahlte Auftraege", lambda f: f["werte"]["erloesCents"], True),
            ("Laengste Auftraege", lambda f: Fraction(str(f["werte"]["streckeKm"])), False)):
        spitze = sorted(geliefert, key=lambda f: (-wert(f), f["zeile"]))[:PLAETZE]
        zeilen = []
        for platz, f in enumerate(spitze, 1):
            erloes = f"{betrag(f['werte']['erloesCents'])} {waehrung}"
            weg = f"{einheit.weg(Fraction(str(f['werte']['streckeKm'])))} {einheit.strecke}"
            paar = f"{erloes}, {weg}" if erloes_zuerst else f"{weg}, {erloes}"
            zeilen.append(f"{platz}. {strecke(f)}, {f['ladung']}")
            zeilen.append(f"{paar}, abgeliefert {ortszeit(f['ende']).strftime('%d.%m.%Y %H:%M')}")
        abschnitte[titel] = zeilen
    offen = [f for f in fahrten if f["ausgang"] == "offen"]
    if offen:
        abschnitte["offen"] = [f"{einheit.gewicht(offen[0]['masseKg'])} {einheit.masse}"]
    return abschnitte


def bericht_lesen(text):
    """Abschnitte des Berichts: Titelzeile ohne Einzug, darunter die eingerueckten Zeilen."""
    abschnitte, titel = {}, None
    for zeile in text.replace("\r\n", "\n").split("\n"):
        if zeile and not zeile.startswith(" "):
            titel = zeile.split(" (")[0]
            abschnitte[titel] = []
        elif zeile and titel:
            abschnitte[titel].append(" ".join(zeile.split()))
    return abschnitte


def vergleichen(name, soll, ist):
    fehler = []
    for titel in ("Jahre", "Eintraeglichste Strecken", "Eintraeglichste Ladungen",
                  "Bestbezahlte Auftraege", "Laengste Auftraege"):
        zeilen = [z for z in ist.get(titel, []) if z[0].isdigit() or "abgeliefert" in z]
        if titel.startswith("Eintraeglichste") or titel == "Jahre":
            zeilen = [z for z in zeilen if z[0].isdigit()]
        if zeilen != soll[titel]:
            fehler.append(f"{name}: {titel}\n  soll: {soll[titel]}\n  ist:  {zeilen}")
    # Die Monatszeilen enden mit dem Schaden, den dieses Skript nicht nachrechnet.
    monate = [z for z in ist.get("Monate", []) if z[:4].isdigit()]
    if len(monate) != len(soll["Monate"]) or any(
            not z.startswith(s + " ") for z, s in zip(monate, soll["Monate"])):
        fehler.append(f"{name}: Monate\n  soll: {soll['Monate']}\n  ist:  {monate}")
    for zeile in soll["Ablieferungen"]:
        if zeile not in ist.get("Ablieferungen", []):
            fehler.append(f"{name}: Ablieferungen ohne \"{zeile}\": {ist.get('Ablieferungen')}")
    if "offen" in soll:
        auftraege = " ".join(ist.get("Auftraege", []))
        if f", {soll['offen'][0]}, " not in auftraege:
            fehler.append(f"{name}: offener Auftrag ohne {soll['offen'][0]}: {auftraege}")
    return fehler


class HtmlLeser(html.parser.HTMLParser):
    """Kacheln (Name: Wert) und je Ueberschrift h3 die Zeilen der Tabellen darunter."""

    def __init__(self):
        super().__init__()
        self.kacheln, self.tabellen = {}, {}
        self.titel, self.text, self.zeile, self.kachel = None, None, None, None

    def handle_starttag(self, tag, attrs):
        if tag in ("h3", "td", "span", "b"):
            self.text = ""
        elif tag == "tr":
            self.zeile = []

    def handle_data(self, daten):
        if self.text is not None:
            self.text += daten

    def handle_endtag(self, tag):
        if tag == "h3":
            self.titel = self.text
            self.tabellen[self.titel] = []
        elif tag == "td" and self.zeile is not None:
            self.zeile.append(self.text)
        elif tag == "tr" and self.zeile:
            self.tabellen.setdefault(self.titel, []).append(self.zeile)
            self.zeile = None
        elif tag == "span":
            self.kachel = self.text
        elif tag == "b" and self.kachel is not None:
            self.kacheln[self.kachel] = self.text
            self.kachel = None
        if tag != "tr":
            self.text = None


def html_erwartet(fahrten, spiel, einheit):
    """Kacheln und Tabellen, die der HTML-Bericht zeigen muss."""
    zeichen = ZEICHEN[spiel]
    _, _, gesamt = zaehlen(fahrten)
    soll = {"Kacheln": {
        "Strecke": f"{einheit.weg(gesamt['km'])} {einheit.strecke}",
        f"Erl\u00f6s je {einheit.strecke}":
            f"{einheit.satz(gesamt['satz_km'], gesamt['satz_cents'])} {zeichen}/{einheit.strecke}",
    }}
    for titel, name in (("Eintr\u00e4glichste Strecken", strecke),
                        ("Eintr\u00e4glichste Ladungen", lambda f: f["ladung"])):
        soll[titel] = [
            [z["name"], str(z["abgeliefert"]), f"{betrag(z['cents'])} {zeichen}",
             einheit.weg(z["km"]), einheit.satz(z["satz_km"], z["satz_cents"])]
            for z in ertraege(fahrten, name)]
    geliefert = [f for f in fahrten if f["mitAuftrag"] and f["ausgang"] == "abgeliefert"]
    for titel, wert in (("Bestbezahlte Auftr\u00e4ge", lambda f: f["werte"]["erloesCents"]),
                        ("L\u00e4ngste Auftr\u00e4ge",
                         lambda f: Fraction(str(f["werte"]["streckeKm"])))):
        spitze = sorted(geliefert, key=lambda f: (-wert(f), f["zeile"]))[:PLAETZE]
        soll[titel] = [
            [ortszeit(f["ende"]).strftime("%d.%m.%Y %H:%M"), strecke(f), f["ladung"],
             f"{betrag(f['werte']['erloesCents'])} {zeichen}",
             f"{einheit.weg(Fraction(str(f['werte']['streckeKm'])))} {einheit.strecke}"]
            for f in spitze]
    return soll


def html_vergleichen(name, soll, leser):
    fehler = []
    for kachel, wert in soll["Kacheln"].items():
        if leser.kacheln.get(kachel) != wert:
            fehler.append(f"{name}: Kachel {kachel} {leser.kacheln.get(kachel)!r} statt {wert!r}")
    for titel, zeilen in soll.items():
        # Der Bericht zeigt mehr Plaetze als das Terminal; verglichen werden die ersten.
        if titel != "Kacheln" and leser.tabellen.get(titel, [])[:PLAETZE] != zeilen:
            fehler.append(f"{name}: {titel}\n  soll: {zeilen}\n  ist:  "
                          f"{leser.tabellen.get(titel)}")
    return fehler


def html_pruefen(befehl, pfad, optionen, umgebung, soll):
    name = " ".join(["html", os.path.basename(pfad)] + optionen)
    # Nur Namen im Arbeitsordner: so versteht sie auch ein Programm unter wine.
    with tempfile.TemporaryDirectory() as arbeit:
        shutil.copy(pfad, arbeit)
        lauf = subprocess.run(befehl + ["html", os.path.basename(pfad), "-o", "bericht.html"]
                              + optionen, cwd=arbeit, env=umgebung, capture_output=True,
                              check=False)
        if lauf.returncode != 0:
            return [f"{name}: Rueckgabe {lauf.returncode}: {lauf.stderr!r}"]
        leser = HtmlLeser()
        with open(os.path.join(arbeit, "bericht.html"), encoding="utf-8") as datei:
            leser.feed(datei.read())
    return html_vergleichen(name, soll, leser)


def main():
    aufruf = argparse.ArgumentParser()
    aufruf.add_argument("fahrtenbuch")
    aufruf.add_argument("--emulator", default="")
    aufruf.add_argument("dateien", nargs="+")
    angaben = aufruf.parse_args()
    umgebung = dict(os.environ, TZ="Europe/Berlin")
    fehler = []
    for pfad in angaben.dateien:
        fahrten = fahrten_lesen(pfad)
        spiele = {f["karte"].split("/")[0] for f in fahrten if f["mitAuftrag"]}
        assert len(spiele) == 1, f"{pfad}: ein Spiel je Datei erwartet, nicht {spiele}"
        spiel = spiele.pop()
        laeufe = [(spiel == "ats", [])] + ([(False, ["--metrisch"])] if spiel == "ats" else [])
        for meilen, optionen in laeufe:
            programm = ([angaben.emulator] if angaben.emulator else []) + [
                os.path.abspath(angaben.fahrtenbuch)]
            befehl = programm + ["bericht", os.path.basename(pfad)] + optionen
            lauf = subprocess.run(befehl, cwd=os.path.dirname(os.path.abspath(pfad)),
                                  env=umgebung, capture_output=True, check=False)
            if lauf.returncode != 0:
                fehler.append(f"{pfad}: Rueckgabe {lauf.returncode}: {lauf.stderr!r}")
                continue
            ist = bericht_lesen(lauf.stdout.decode("utf-8"))
            soll = erwartet(fahrten, spiel, Einheit(meilen))
            fehler += vergleichen(" ".join([os.path.basename(pfad)] + optionen), soll, ist)
            fehler += html_pruefen(programm, pfad, optionen, umgebung,
                                   html_erwartet(fahrten, spiel, Einheit(meilen)))
    for f in fehler:
        print(f, file=sys.stderr)
    if not fehler:
        print(f"Nachgezaehlt und gleich: {', '.join(angaben.dateien)}")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
