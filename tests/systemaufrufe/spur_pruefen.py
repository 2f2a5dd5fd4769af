#!/usr/bin/python3
"""Prueft eine Spur von "strace -f -y -s 256" des Wiedergabe-Wirts: was der Wirt als bestaetigt
meldet, muss zu dem Zeitpunkt auf dem Geraet sein.

  spur_pruefen.py --journal PFAD --wurzel ORDNER [--ordner] [--cloexec] [--bestaetigt N]
                  [--gekuerzt] [--eintr] [--eintr-pread] [--eintr-flock] SPUR

journal: echter Pfad des Fahrtenbuchs; wurzel: nur Ordner darunter zaehlen.
Regeln:
 - Bei "wirt: Datensatz N bestaetigt" ist jedes Byte, das in das Fahrtenbuch geschrieben wurde,
   durch ein erfolgreiches fsync gedeckt.
 - --ordner: bis dahin ist auch jeder Ordner ueber dem Fahrtenbuch festgeschrieben, in dem ein
   Eintrag entstand (mkdir, open mit O_CREAT).
 - Ein ftruncate des Fahrtenbuchs ist festgeschrieben, bevor sein Griff geschlossen oder das
   Fahrtenbuch wieder beschrieben wird.
 - Nach einem fsync des Fahrtenbuchs, das nicht an EINTR scheiterte, folgt kein weiteres.
 - --cloexec: jedes open des Fahrtenbuchs traegt O_CLOEXEC.
 - --gekuerzt, --eintr, --eintr-pread, --eintr-flock: das Erwartete kam in der Spur auch vor.
Exit-Code 0: in Ordnung, 1: Regel verletzt, 2: falsch aufgerufen oder Spur nicht lesbar.
Nur die Standardbibliothek: laeuft mit Debians python3 ohne weitere Pakete.
"""

import argparse
import posixpath
import re
import sys

NAME = "spur_pruefen.py"

_PID = re.compile(r"^(\d+) +")
_UNFERTIG = " <unfinished ...>"
_FORTGESETZT = re.compile(r"^<\.\.\. [a-z0-9_]+ resumed>")
_AUFRUF = re.compile(r"^([a-z0-9_]+)\((.*)$")
# Gierig: das letzte ") = " trennt das Ergebnis, auch wenn ein geschriebener Text eines enthaelt.
_ERGEBNIS = re.compile(r"^.*\) += (.*)$")
_GRIFF = re.compile(r"^(\d+)<([^>]*)>")
_ORDNERGRIFF = re.compile(r"^(?:AT_FDCWD|\d+)<([^>]*)>, ")
_TEXT = re.compile(r'"((?:[^"\\]|\\.)*)"')
_BESTAETIGT = re.compile(r"wirt: (Datensatz [0-9]+ bestaetigt)")
_SCHREIBEN = {"write", "writev", "pwrite64", "pwritev", "pwritev2"}
_OEFFNEN = {"open", "openat", "creat"}


def _griff(text):
    """Nummer und Pfad eines Griffs aus der Anzeige von -y: "13</tmp/x>"."""
    treffer = _GRIFF.match(text)
    return (treffer.group(1), treffer.group(2)) if treffer else ("", "")


def _echt(pfad):
    # Unter wine gehen Pfade ueber dosdevices/z:, das auf / zeigt.
    return re.sub(r"^.*/dosdevices/z:", "", pfad) or "/"


def _erfolg(ergebnis):
    # "?" (etwa ERESTARTSYS, oder der Prozess endete im Aufruf) ist kein Erfolg und kein Fehler.
    return re.match(r"\d", ergebnis) is not None


def _gescheitert(ergebnis):
    return ergebnis.startswith("-1 ")


def _unterbrochen(ergebnis):
    return re.match(r"-1 EINTR\b", ergebnis) is not None


class Pruefer:
    def __init__(self, journal, wurzel, ordner=False, cloexec=False, bestaetigt=None,
                 gekuerzt=False, eintr=False, eintr_pread=False, eintr_flock=False):
        self.journal = journal
        self.wurzel = wurzel.rstrip("/")
        self.ordner = ordner
        self.cloexec = cloexec
        self.bestaetigt = bestaetigt
        self.gekuerzt = gekuerzt
        self.eintr = eintr
        self.eintr_pread = eintr_pread
        self.eintr_flock = eintr_flock

        self.meldungen = []  # (Zeilennummer, Text)
        self.nr = 0
        self.angefangen = {}
        # Ordner -> noch nicht festgeschrieben; in der Reihenfolge des Entstehens.
        self.offene_ordner = {}
        self.ungesichert = False
        self.kuerzung_offen = False
        self.nach_fehler = False
        self.bestaetigungen = 0
        self.journal_geoeffnet = 0
        self.journal_geschrieben = 0
        self.journal_gesichert = 0
        self.kuerzungen = 0
        self.unterbrochen = {"fsync": 0, "pread64": 0, "flock": 0}

    def fehler(self, text):
        self.meldungen.append((self.nr, text))

    def _ueber_journal(self, pfad):
        unten = pfad.rstrip("/") + "/"
        return self.journal.startswith(unten) and unten.startswith(self.wurzel + "/")

    def _eintrag_geaendert(self, pfad):
        ordner = posixpath.dirname(pfad)
        if self._ueber_journal(ordner):
            self.offene_ordner[ordner] = True

    def zeile(self, zeile):
        self.nr += 1
        zeile = zeile.rstrip("\n")
        pid = ""
        treffer = _PID.match(zeile)
        if treffer:
            pid = treffer.group(1)
            zeile = zeile[treffer.end():]
        if zeile.endswith(_UNFERTIG):
            self.angefangen[pid] = zeile[:-len(_UNFERTIG)]
            return
        treffer = _FORTGESETZT.match(zeile)
        if treffer:
            zeile = self.angefangen.pop(pid, "") + zeile[treffer.end():]
        treffer = _AUFRUF.match(zeile)
        if not treffer:
            return
        aufruf, argumente = treffer.groups()
        treffer = _ERGEBNIS.match(zeile)
        if not treffer:
            return
        ergebnis = treffer.group(1)
        erfolg = _erfolg(ergebnis)
        griff, pfad = _griff(argumente)

        if aufruf in ("mkdir", "mkdirat"):
            text = _TEXT.search(argumente)
            if erfolg and text:
                neu = text.group(1)
                basis = _ORDNERGRIFF.match(argumente) if aufruf == "mkdirat" else None
                if basis and not neu.startswith("/"):
                    neu = posixpath.join(basis.group(1), neu)
                self._eintrag_geaendert(_echt(neu))
        elif aufruf in _OEFFNEN:
            if not erfolg:
                return
            neu = _griff(ergebnis)[1]
            if "O_CREAT" in argumente or aufruf == "creat":
                self._eintrag_geaendert(neu)
            if neu == self.journal:
                self.journal_geoeffnet += 1
                if self.cloexec and "O_CLOEXEC" not in argumente:
                    self.fehler("Fahrtenbuch ohne O_CLOEXEC geoeffnet")
        elif aufruf in _SCHREIBEN:
            if pfad == self.journal and erfolg and int(re.match(r"\d+", ergebnis).group()) > 0:
                if self.kuerzung_offen:
                    self.fehler("Fahrtenbuch beschrieben, bevor das Kuerzen fest ist")
                self.ungesichert = True
                self.journal_geschrieben += 1
            treffer = _BESTAETIGT.search(argumente)
            if treffer:
                self._bestaetigung(treffer.group(1))
        elif aufruf in ("fsync", "fdatasync"):
            if pfad == self.journal:
                if self.nach_fehler:
                    self.fehler("fsync des Fahrtenbuchs nach einem Fehler wiederholt")
                if erfolg:
                    self.ungesichert = False
                    self.kuerzung_offen = False
                    self.journal_gesichert += 1
                elif _unterbrochen(ergebnis):
                    self.unterbrochen["fsync"] += 1
                elif _gescheitert(ergebnis):
                    self.nach_fehler = True
            elif erfolg and pfad in self.offene_ordner:
                self.offene_ordner[pfad] = False
        elif aufruf in ("pread64", "flock"):
            if pfad == self.journal and _unterbrochen(ergebnis):
                self.unterbrochen[aufruf] += 1
        elif aufruf == "ftruncate":
            if pfad == self.journal and erfolg:
                self.kuerzung_offen = True
                self.kuerzungen += 1
        elif aufruf == "close":
            if pfad == self.journal and self.kuerzung_offen:
                self.fehler(f"Griff {griff} nach dem Kuerzen geschlossen, ohne es festzuschreiben")

    def _bestaetigung(self, was):
        self.bestaetigungen += 1
        if self.ungesichert:
            self.fehler(f"{was}, aber die Zeile ist nicht festgeschrieben")
        if self.kuerzung_offen:
            self.fehler(f"{was}, aber das Kuerzen ist nicht festgeschrieben")
        if self.ordner:
            for ordner, offen in self.offene_ordner.items():
                if offen:
                    self.fehler(f"{was}, aber Ordner {ordner} ist nicht festgeschrieben")

    def ende(self):
        # Unter wine oeffnet der wineserver die Datei und reicht den Griff weiter; beschrieben
        # wird sie im Prozess des Wirts.
        if self.journal_geschrieben == 0:
            self.fehler(f"Fahrtenbuch {self.journal} nie beschrieben")
        if self.bestaetigt is not None and self.bestaetigungen != self.bestaetigt:
            self.fehler(f"{self.bestaetigungen} Bestaetigungen statt {self.bestaetigt}")
        if self.gekuerzt and self.kuerzungen == 0:
            self.fehler("kein ftruncate des Fahrtenbuchs")
        for aufruf, verlangt in (("fsync", self.eintr), ("pread64", self.eintr_pread),
                                 ("flock", self.eintr_flock)):
            if verlangt and self.unterbrochen[aufruf] == 0:
                self.fehler(f"kein {aufruf} des Fahrtenbuchs an EINTR gescheitert")
        return self.meldungen

    def zusammenfassung(self):
        return (f"Spur in Ordnung: {self.bestaetigungen} Bestaetigungen, "
                f"{self.journal_geschrieben} Zeilen geschrieben, "
                f"{self.journal_gesichert} fsync des Fahrtenbuchs")


class _Aufruf(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        self.exit(2, f"{NAME}: {message}\n")


def _befehlszeile():
    aufruf = _Aufruf(prog=NAME, description="Prueft eine strace-Spur des Wiedergabe-Wirts.")
    aufruf.add_argument("--journal", default="", help="echter Pfad des Fahrtenbuchs")
    aufruf.add_argument("--wurzel", default="", help="nur Ordner darunter zaehlen")
    aufruf.add_argument("--ordner", action="store_true",
                        help="neue Ordnereintraege vor jeder Bestaetigung festgeschrieben")
    aufruf.add_argument("--cloexec", action="store_true", help="Fahrtenbuch nur mit O_CLOEXEC")
    aufruf.add_argument("--bestaetigt", type=int, help="so viele Bestaetigungen")
    aufruf.add_argument("--gekuerzt", action="store_true", help="ein ftruncate kam vor")
    aufruf.add_argument("--eintr", action="store_true", help="ein fsync scheiterte an EINTR")
    aufruf.add_argument("--eintr-pread", action="store_true",
                        help="ein pread64 scheiterte an EINTR")
    aufruf.add_argument("--eintr-flock", action="store_true",
                        help="ein flock scheiterte an EINTR")
    aufruf.add_argument("spur")
    return aufruf


def main(argv=None):
    optionen = _befehlszeile().parse_args(argv)
    if optionen.journal == "" or optionen.wurzel == "":
        print(f"{NAME}: --journal=... und --wurzel=... fehlen", file=sys.stderr)
        return 2
    pruefer = Pruefer(optionen.journal, optionen.wurzel, optionen.ordner, optionen.cloexec,
                      optionen.bestaetigt, optionen.gekuerzt, optionen.eintr,
                      optionen.eintr_pread, optionen.eintr_flock)
    try:
        # strace schreibt Bytes ausserhalb von ASCII als Escapes; latin-1 scheitert nie.
        with open(optionen.spur, encoding="latin-1") as spur:
            for zeile in spur:
                pruefer.zeile(zeile)
    except OSError as fehler:
        print(f"{NAME}: Spur {optionen.spur} nicht lesbar: {fehler.strerror}", file=sys.stderr)
        return 2
    meldungen = pruefer.ende()
    for nr, text in meldungen:
        print(f"Spur {nr}: {text}", file=sys.stderr)
    if meldungen:
        return 1
    print(pruefer.zusammenfassung())
    return 0


if __name__ == "__main__":
    sys.exit(main())
