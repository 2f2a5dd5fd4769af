#!/usr/bin/env python3
"""Der HTML-Bericht in einem echten Chromium ohne Netz, gesteuert ueber das DevTools-Protokoll
(--remote-debugging-pipe, nur die Standardbibliothek).

  html_im_browser.py pruefen CHROMIUM FAHRTENBUCH BEISPIEL
      Bericht mit Grenzfaellen und einer mit beiden Spielen: Skript laeuft unter der CSP, ein
      veraendertes Byte haelt es an; Suche, Sortierung, Blaettern; nichts ragt aus seiner Karte,
      auch nicht bei 420 px; boese Namen bleiben Text.
  html_im_browser.py bild CHROMIUM BERICHT PNG [BREITE [HOEHE [OBEN]]]
      Bildschirmfoto der ganzen Seite, mit HOEHE nur so viel ab OBEN (Pixel).
  html_im_browser.py messen CHROMIUM BERICHT
      Groesse, Ladezeit bis das Skript fertig ist, Zeit einer Suche und einer Sortierung.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, chromium, arbeit):
        hin_lesen, hin_schreiben = os.pipe()
        her_lesen, her_schreiben = os.pipe()
        # Chromium liest Befehle aus fd 3 und schreibt Antworten auf fd 4.
        hoch = [os.dup(fd) for fd in (hin_lesen, her_schreiben)]
        for fd in hoch:
            os.set_inheritable(fd, True)

        def fds_setzen():
            os.dup2(hoch[0], 3)
            os.dup2(hoch[1], 4)

        argumente = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
                     "--user-data-dir=" + tempfile.mkdtemp(dir=arbeit)]
        if os.getuid() == 0:
            argumente.append("--no-sandbox")
        self.prozess = subprocess.Popen(argumente + ["about:blank"], preexec_fn=fds_setzen,
                                        close_fds=False, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for fd in [hin_lesen, her_schreiben] + hoch:
            os.close(fd)
        self.schreiben = os.fdopen(hin_schreiben, "wb")
        self.lesen = os.fdopen(her_lesen, "rb")
        self.nummer = 0
        self.puffer = b""
        self.ereignisse = []
        ziel = self.senden("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.sitzung = self.senden("Target.attachToTarget",
                                   {"targetId": ziel, "flatten": True})["sessionId"]
        self.senden("Page.enable", sitzung=True)

    def nachricht(self):
        while b"\0" not in self.puffer:
            stueck = os.read(self.lesen.fileno(), 1 << 20)
            if not stueck:
                raise RuntimeError("Chromium hat die Verbindung beendet")
            self.puffer += stueck
        teil, self.puffer = self.puffer.split(b"\0", 1)
        return json.loads(teil)

    def senden(self, methode, angaben=None, sitzung=False):
        self.nummer += 1
        befehl = {"id": self.nummer, "method": methode, "params": angaben or {}}
        if sitzung:
            befehl["sessionId"] = self.sitzung
        self.schreiben.write(json.dumps(befehl).encode() + b"\0")
        self.schreiben.flush()
        while True:
            antwort = self.nachricht()
            if antwort.get("id") == self.nummer:
                if "error" in antwort:
                    raise RuntimeError(f"{methode}: {antwort['error']}")
                return antwort["result"]
            self.ereignisse.append(antwort)

    def warten_auf(self, methode, frist=120):
        ende = time.monotonic() + frist
        while time.monotonic() < ende:
            for i, e in enumerate(self.ereignisse):
                if e.get("method") == methode:
                    del self.ereignisse[i]
                    return e
            self.ereignisse.append(self.nachricht())
        raise RuntimeError(f"{methode} kam nicht")

    def laden(self, pfad, breite=1000, hoehe=900):
        self.senden("Emulation.setDeviceMetricsOverride",
                    {"width": breite, "height": hoehe, "deviceScaleFactor": 1, "mobile": False},
                    sitzung=True)
        self.ereignisse.clear()
        beginn = time.monotonic()
        self.senden("Page.navigate", {"url": "file://" + os.path.abspath(pfad)}, sitzung=True)
        self.warten_auf("Page.loadEventFired")
        return time.monotonic() - beginn

    def js(self, ausdruck):
        ergebnis = self.senden("Runtime.evaluate", {"expression": ausdruck, "returnByValue": True,
                                                    "awaitPromise": True}, sitzung=True)
        if "exceptionDetails" in ergebnis:
            raise RuntimeError(f"{ausdruck}: {ergebnis['exceptionDetails']}")
        return ergebnis["result"].get("value")

    def bild(self, png, breite, hoehe=None, oben=0):
        ganz = self.js("document.documentElement.scrollHeight")
        self.senden("Emulation.setDeviceMetricsOverride",
                    {"width": breite, "height": ganz, "deviceScaleFactor": 1, "mobile": False},
                    sitzung=True)
        ausschnitt = {"x": 0, "y": oben, "width": breite, "height": hoehe or ganz, "scale": 1}
        daten = self.senden("Page.captureScreenshot", {"format": "png", "clip": ausschnitt},
                            sitzung=True)["data"]
        with open(png, "wb") as datei:
            datei.write(base64.b64decode(daten))

    def ende(self):
        self.prozess.kill()
        self.prozess.wait()


# Im Seitenkontext: die Texte der Zeilen einer Tabelle, die Breiten und was das Skript zeigt.
HILFEN = r"""
window.zeilen = function (tabelle) {
  return Array.from(tabelle.querySelectorAll("tbody tr"))
    .map(function (tr) { return Array.from(tr.cells).map(function (td) { return td.textContent; }); });
};
window.liste = function (n) { return document.querySelectorAll("table.liste")[n]; };
window.ueberstand = function () {
  var zuBreit = [];
  document.querySelectorAll("table, svg, .kacheln, nav, footer").forEach(function (e) {
    var karte = e.closest("section") || document.body;
    // Die Tabellen der Fahrten passen immer in die Karte, andere duerfen in ihr rollen.
    var r = (e.matches("table.fahrten") ? e : e.closest(".rollen") || e).getBoundingClientRect();
    if (e.offsetParent !== null && r.right > karte.getBoundingClientRect().right + 0.5)
      zuBreit.push(e.tagName + "." + e.className + " " + r.right);
  });
  if (document.documentElement.scrollWidth > window.innerWidth)
    zuBreit.push("Seite " + document.documentElement.scrollWidth);
  return zuBreit;
};
window.tippen = function (text) {
  var feld = document.querySelector(".suche input");
  var vorher = document.querySelector(".suche span").textContent;
  feld.value = text;
  feld.dispatchEvent(new Event("input"));
  return new Promise(function (fertig) {
    (function warten() {
      var jetzt = document.querySelector(".suche span").textContent;
      var fertigGefiltert = text === "" ? jetzt.indexOf(" von ") < 0 : jetzt !== vorher;
      if (fertigGefiltert) fertig(jetzt); else setTimeout(warten, 20);
    })();
  });
};
window.klicken = function (titel) {
  var knopf = Array.from(document.querySelectorAll(".fahrten th button"))
    .find(function (b) { return b.textContent.startsWith(titel); });
  knopf.click();
  return knopf.textContent;
};
"""


class Fehler(Exception):
    pass


def pruefe(bedingung, text):
    if not bedingung:
        raise Fehler(text)


def zahl_aus(text):
    """'1.234,5 km' wird 1234.5; '–' wird None."""
    ziffern = re.sub(r"[^0-9,\-]", "", text).replace(",", ".")
    return float(ziffern) if ziffern not in ("", "-") else None


def auftraege(journal):
    """Die Auftraege und die Ablieferungen des Fahrtenbuchs, unabhaengig vom Programm gelesen."""
    auftraege, erloese = [], []
    with open(journal, encoding="utf-8") as datei:
        for zeile in datei:
            satz = json.loads(zeile)
            if satz.get("art") == "auftrag":
                auftraege.append(satz)
            elif satz.get("art") == "abgeliefert":
                erloese.append(satz["erloesCents"])
    return auftraege, erloese


def grenzfaelle_pruefen(b, arbeit, bericht, journal):
    gelesen = b.laden(bericht)
    b.js(HILFEN)
    pruefe(b.js("document.documentElement.dataset.skript") == "bereit",
           "Das Skript lief nicht (Content-Security-Policy?)")
    pruefe(b.js("document.querySelectorAll('script:not([type])').length") == 1,
           "Ein Text aus dem Fahrtenbuch wurde zum Skript")
    pruefe(b.js("document.querySelectorAll('img').length") == 0,
           "Ein Text aus dem Fahrtenbuch wurde zum Element")
    statisch = b.js("zeilen(document.querySelector('[id$=-liste] table'))")
    gezeigt = b.js("zeilen(liste(0))")
    pruefe(b.js("document.querySelector('[id$=-liste]').hidden") is True,
           "Die Tabelle fuer Browser ohne Skript bleibt neben der Liste stehen")
    pruefe(len(gezeigt) == 100, f"{len(gezeigt)} Zeilen statt 100 auf der ersten Seite")
    # Das Skript schreibt jede Zahl wie das Programm: dieselben Zeilen in derselben Folge.
    pruefe(gezeigt == statisch[:100], "Skript und Tabelle zeigen die Fahrten verschieden:\n"
           f"{gezeigt[:2]}\n{statisch[:2]}")
    namen = " ".join(" ".join(z[1:3]) for z in gezeigt[:2])
    for boese in ("</script><script>alert(1)</script>", "<!--<script>", "\u2028", "W" * 5000,
                  "<img src=x onerror=alert(1)>"):
        pruefe(boese in namen, f"{boese[:40]!r} steht nicht als Text da")

    alle, erloese = auftraege(journal)
    stand = b.js("document.querySelector('.suche span').textContent")
    pruefe(stand == f"{len(alle):,} Fahrten".replace(",", "."),
           f"Die Liste nennt {stand!r}, das Fahrtenbuch hat {len(alle)} Auftraege")

    # Suche: zaehlt dieselben Auftraege wie ein Blick ins Fahrtenbuch; Gross- und Kleinschreibung
    # gleich, mehrere Woerter muessen alle passen.
    for suche, passt in (("kraków", lambda a: "kraków" in (a["von"] + a["nach"]).lower()),
                         ("WIEN holz", lambda a: "wien" in (a["von"] + a["nach"]).lower()
                          and "holz" in a["ladung"].lower())):
        erwartet = sum(1 for a in alle if passt(a))
        stand = b.js(f"tippen({json.dumps(suche)})")
        treffer = int(stand.split(" ")[0].replace(".", ""))
        pruefe(treffer == erwartet, f"Suche {suche!r}: {stand!r}, erwartet {erwartet}")
        zeilen = b.js("zeilen(liste(0))")
        pruefe(len(zeilen) == min(100, erwartet), f"Suche {suche!r}: {len(zeilen)} Zeilen")
    b.js("tippen('')")

    # Sortieren nach Erloes: erst absteigend, dann aufsteigend; Fahrten ohne Erloes zuletzt.
    b.js("klicken('Erlös')")
    absteigend = [zahl_aus(z[6]) for z in b.js("zeilen(liste(0))")]
    pruefe(absteigend[0] * 100 == max(erloese) and absteigend == sorted(absteigend, reverse=True),
           f"Absteigend nach Erloes: {absteigend[:5]}")
    b.js("klicken('Erlös')")
    aufsteigend = [zahl_aus(z[6]) for z in b.js("zeilen(liste(0))")]
    pruefe(aufsteigend[0] * 100 == min(erloese) and aufsteigend == sorted(aufsteigend),
           f"Aufsteigend nach Erloes: {aufsteigend[:5]}")
    # Blaettern: die zweite Seite der neuesten Fahrten sind die Zeilen 101 bis 200.
    b.js("klicken('Angenommen')")
    b.js("document.querySelector('.blaettern button:last-child').click()")
    pruefe(b.js("zeilen(liste(0))") == statisch[100:200], "Seite 2 sind nicht die Fahrten 101-200")

    for breite in (1000, 420):
        b.laden(bericht, breite)
        b.js(HILFEN)
        zuBreit = b.js("ueberstand()")
        pruefe(not zuBreit, f"Bei {breite} px ragt aus der Karte: {zuBreit}")

    # Ein veraendertes Byte im Skript: die Pruefsumme passt nicht mehr, Chromium fuehrt es nicht
    # aus, und die Tabelle bleibt sichtbar.
    with open(bericht, encoding="utf-8") as datei:
        html = datei.read()
    anfang = html.index("<script>") + len("<script>")
    falsch = os.path.join(arbeit, "veraendert.html")
    with open(falsch, "w", encoding="utf-8") as datei:
        datei.write(html[:anfang] + html[anfang:].replace("SEITE = 100", "SEITE = 101", 1))
    b.laden(falsch)
    pruefe(b.js("document.documentElement.dataset.skript") is None,
           "Ein Skript mit anderer Pruefsumme lief")
    pruefe(b.js("document.querySelector('[id$=-liste]').hidden") is False,
           "Ohne Skript fehlt die Tabelle")
    for breite in (1000, 420):
        b.laden(falsch, breite)
        b.js(HILFEN)
        zuBreit = b.js("ueberstand()")
        pruefe(not zuBreit, f"Ohne Skript ragt bei {breite} px aus der Karte: {zuBreit}")
    return gelesen


def beide_spiele_pruefen(b, bericht):
    b.laden(bericht)
    pruefe(b.js("document.querySelectorAll('section').length") == 2, "Nicht zwei Abschnitte")
    pruefe(b.js("document.querySelectorAll('table.liste').length") == 2,
           "Nicht je Spiel eine Liste der Fahrten")
    verweise = b.js("Array.from(document.querySelectorAll('nav a')).map(a => a.hash)")
    pruefe("#teil1" in verweise and "#teil2" in verweise, f"Inhalt ohne beide Spiele: {verweise}")
    ins_leere = b.js("Array.from(document.querySelectorAll('nav a'))"
                     ".filter(a => !document.getElementById(a.hash.slice(1))).map(a => a.hash)")
    pruefe(not ins_leere, f"Verweise ins Leere: {ins_leere}")
    titel = b.js("Array.from(document.querySelectorAll('section h2')).map(h => h.textContent)")
    pruefe(titel == ["Euro Truck Simulator 2", "American Truck Simulator"], f"Abschnitte {titel}")
    # Ohne Befehl zeigt ATS Meilen und Pfund; das Skript rechnet wie die Tabelle.
    b.js(HILFEN)
    for n, (masse, weg) in enumerate((("kg", "km"), ("lb", "mi"))):
        statisch = b.js(f"zeilen(document.querySelectorAll('[id$=-liste] table')[{n}])")
        gezeigt = b.js(f"zeilen(liste({n}))")
        pruefe(gezeigt == statisch[:100], f"{titel[n]}: Skript und Tabelle verschieden:\n"
               f"{gezeigt[:2]}\n{statisch[:2]}")
        mit_auftrag = [z for z in gezeigt if z[3] != "\u2013" and z[4] != "\u2013"]
        pruefe(mit_auftrag and all(z[3].endswith(" " + masse) and z[4].endswith(" " + weg)
                                   for z in mit_auftrag),
               f"{titel[n]}: nicht in {masse} und {weg}: {mit_auftrag[:2]}")


def pruefen(chromium, fahrtenbuch, beispiel):
    arbeit = tempfile.mkdtemp()
    try:
        journal = os.path.join(arbeit, "grenzen.jsonl")
        bericht = os.path.join(arbeit, "grenzen.html")
        subprocess.run([beispiel, journal, "--grenzfaelle"], check=True)
        subprocess.run([fahrtenbuch, "html", journal, "-o", bericht], check=True)
        heim = os.path.join(arbeit, "heim")
        spiel = os.path.join(heim, ".fuhrlog", "spiel")
        os.makedirs(spiel)
        subprocess.run([beispiel, os.path.join(spiel, "ets2.jsonl"), "--neun-monate"], check=True)
        subprocess.run([beispiel, os.path.join(spiel, "ats.jsonl"), "--neun-monate", "ats/1.53"],
                       check=True)
        beide = os.path.join(arbeit, "beide.html")
        subprocess.run([fahrtenbuch, "html", "-o", beide], check=True,
                       env=dict(os.environ, HOME=heim, USERPROFILE=heim))
        b = Browser(chromium, arbeit)
        try:
            grenzfaelle_pruefen(b, arbeit, bericht, journal)
            beide_spiele_pruefen(b, beide)
        finally:
            b.ende()
    except Fehler as f:
        print(f"html_im_browser: {f}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(arbeit, ignore_errors=True)
    print("Bericht im Browser geprueft")
    return 0


def bild(chromium, bericht, png, breite=1000, hoehe=None, oben=0):
    arbeit = tempfile.mkdtemp()
    try:
        b = Browser(chromium, arbeit)
        try:
            b.laden(bericht, breite)
            b.bild(png, breite, hoehe, oben)
        finally:
            b.ende()
    finally:
        shutil.rmtree(arbeit, ignore_errors=True)
    return 0


def messen(chromium, bericht):
    arbeit = tempfile.mkdtemp()
    try:
        b = Browser(chromium, arbeit)
        try:
            b.laden("/dev/null")
            zeiten = [b.laden(bericht) for _ in range(3)]
            b.js(HILFEN)
            pruefe(b.js("document.documentElement.dataset.skript") == "bereit", "Skript lief nicht")
            beginn = time.monotonic()
            stand = b.js("tippen('wien')")
            suche = time.monotonic() - beginn - 0.15
            b.js("tippen('')")
            beginn = time.monotonic()
            b.js("klicken('Erlös')")
            sortieren = time.monotonic() - beginn
            print(f"{os.path.getsize(bericht)} Bytes; geladen in "
                  f"{', '.join(f'{z:.2f}' for z in zeiten)} s; Suche 'wien' ({stand}) "
                  f"{suche:.2f} s; Sortieren nach Erloes {sortieren:.2f} s")
        finally:
            b.ende()
    finally:
        shutil.rmtree(arbeit, ignore_errors=True)
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == "pruefen":
        return pruefen(*argv[2:])
    if 5 <= len(argv) <= 8 and argv[1] == "bild":
        return bild(argv[2], argv[3], argv[4], *(int(a) for a in argv[5:]))
    if len(argv) == 4 and argv[1] == "messen":
        return messen(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
