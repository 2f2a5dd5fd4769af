#!/usr/bin/python3
"""Prueft spur_pruefen.py an kleinen, von Hand geschriebenen Spuren im Format von
"strace -f -y -s 256": jede Regel einmal verletzt und einmal eingehalten."""

import os
import subprocess
import sys
import tempfile
import unittest

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HIER)
import spur_pruefen  # noqa: E402

WURZEL = "/tmp/arbeit"
HEIM = WURZEL + "/heim"
FUHRLOG = HEIM + "/.fuhrlog"
SPIEL = FUHRLOG + "/spiel"
J = SPIEL + "/ets2.jsonl"
# wine geht ueber das Laufwerk z: seines Praefixes.
Z = WURZEL + "/wine/dosdevices/z:"
WIRT, SERVER = 4711, 4712
LIBC = "/usr/lib/x86_64-linux-gnu/libc.so.6"


def z(text, pid=WIRT):
    return f"{pid:<5} {text}"


def mkdir(pfad, pid=WIRT):
    return z(f'mkdir("{pfad}", 0777) = 0', pid)


def oeffnen(flags="O_RDWR|O_CREAT|O_EXCL|O_NOCTTY|O_APPEND|O_NONBLOCK|O_CLOEXEC, 0666"):
    return z(f'openat(AT_FDCWD<{WURZEL}>, "{J}", {flags}) = 4<{J}>')


def schreiben(griff=f"4<{J}>", ergebnis="167"):
    return z(f'write({griff}, "{{\\"v\\":1,\\"seq\\":1}}\\n", 167) = {ergebnis}')


def fsync(griff=f"4<{J}>", ergebnis="0", pid=WIRT):
    return z(f"fsync({griff}) = {ergebnis}", pid)


def ordner_fest(pfad):
    return [z(f'openat(AT_FDCWD<{WURZEL}>, "{pfad}", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = 5<{pfad}>'),
            fsync(f"5<{pfad}>"), z(f"close(5<{pfad}>) = 0")]


def bestaetigt(nummer=1, wort="bestaetigt", pid=WIRT):
    text = f"wirt: Datensatz {nummer} {wort}\\n"
    return z(f'write(1<pipe:[150816]>, "{text}", {len(text) - 1}) = {len(text) - 1}', pid)


def kuerzen(griff=f"4<{J}>", pid=WIRT):
    return z(f"ftruncate({griff}, 500) = 0", pid)


def schliessen(griff=f"4<{J}>", pid=WIRT):
    return z(f"close({griff}) = 0", pid)


EINTR = "-1 EINTR (Interrupted system call) (INJECTED)"
EIO = "-1 EIO (Input/output error) (INJECTED)"
NEUSTART = "? ERESTARTSYS (To be restarted if SA_RESTART is set)"

ANLEGEN = [mkdir(FUHRLOG), mkdir(SPIEL), oeffnen()]
ORDNER_FEST = ordner_fest(SPIEL) + ordner_fest(FUHRLOG) + ordner_fest(HEIM)
ZEILE = [schreiben(), fsync()]
NEU = ANLEGEN + ZEILE + ORDNER_FEST + [bestaetigt(1)]
VORHANDEN = [oeffnen("O_RDWR|O_NOCTTY|O_APPEND|O_NONBLOCK|O_CLOEXEC")]


def unfertig(zeile):
    """Die erste Haelfte eines Aufrufs, den strace wegen eines anderen Prozesses unterbricht."""
    return zeile.rsplit(") = ", 1)[0] + " <unfinished ...>"


def fortgesetzt(aufruf, ergebnis, pid=WIRT):
    # strace rueckt kurze Aufrufe bis Spalte 40 ein, bevor das Ergebnis folgt.
    return z(f"{'<... ' + aufruf + ' resumed>)':<39} = {ergebnis}", pid)


def nicht_fest(nummer=1):
    return f"Datensatz {nummer} bestaetigt, aber die Zeile ist nicht festgeschrieben"


def ordner_offen(pfad, nummer=1):
    return f"Datensatz {nummer} bestaetigt, aber Ordner {pfad} ist nicht festgeschrieben"


def ohne(liste, weg):
    return [zeile for zeile in liste if zeile not in weg]


FALLE = [
    # (Name, Optionen, Spur, erwartete Meldungen)
    ("neu angelegt, alles fest vor der Bestaetigung",
     dict(ordner=True, cloexec=True, bestaetigt=1), NEU, []),
    ("Bestaetigung vor dem fsync",
     {}, VORHANDEN + [schreiben(), bestaetigt(1), fsync()], [nicht_fest()]),
    ("gescheitertes fsync deckt nichts",
     {}, VORHANDEN + [schreiben(), fsync(ergebnis=EIO), bestaetigt(1)], [nicht_fest()]),
    ("fsync eines anderen Griffs deckt das Fahrtenbuch nicht",
     {}, VORHANDEN + [schreiben(), fsync(f"5<{SPIEL}>"), bestaetigt(1)], [nicht_fest()]),
    ("unterbrochenes und neu gestartetes fsync ist weder Erfolg noch Fehler",
     {}, VORHANDEN + [schreiben(), fsync(ergebnis=NEUSTART), bestaetigt(1), fsync()],
     [nicht_fest()]),
    ("leeres write ist nichts zu sichern",
     dict(bestaetigt=1), VORHANDEN + ZEILE + [schreiben(ergebnis="0"), bestaetigt(1)], []),
    ("fsync ueber unfinished und resumed, Bestaetigung danach",
     {}, VORHANDEN + [schreiben(), unfertig(fsync()), z("close(7<pipe:[1]>) = 0", SERVER),
                      fortgesetzt("fsync", "0"), bestaetigt(1)], []),
    ("Bestaetigung eines anderen Fadens, waehrend das fsync noch laeuft",
     {}, VORHANDEN + [schreiben(), unfertig(fsync()), bestaetigt(1, pid=SERVER),
                      fortgesetzt("fsync", "0")], [nicht_fest()]),
    ("nicht bestaetigt zaehlt nicht als Bestaetigung",
     dict(bestaetigt=0), VORHANDEN + [schreiben(), bestaetigt(1, "nicht bestaetigt")], []),
    ("neuer Ordner nicht festgeschrieben",
     dict(ordner=True), ohne(NEU, ordner_fest(FUHRLOG)), [ordner_offen(FUHRLOG)]),
    ("neuer Ordner nicht festgeschrieben, ohne --ordner",
     {}, ohne(NEU, ordner_fest(FUHRLOG)), []),
    ("neue Datei, ihr Ordner nicht festgeschrieben",
     dict(ordner=True), ohne(NEU, ordner_fest(SPIEL)), [ordner_offen(SPIEL)]),
    ("mkdirat relativ zu seinem Griff",
     dict(ordner=True),
     [z(f'mkdirat(AT_FDCWD<{HEIM}>, ".fuhrlog", 0777) = 0')] +
     ohne(NEU, [mkdir(FUHRLOG)] + ordner_fest(HEIM)), [ordner_offen(HEIM)]),
    ("Ordner ueber der Wurzel muss nicht fest sein",
     dict(ordner=True), [mkdir(WURZEL)] + NEU, []),
    ("unter wine: mkdir ueber dosdevices/z:, unfinished und resumed",
     dict(ordner=True),
     [unfertig(mkdir(Z + FUHRLOG, SERVER)), z("write(1<pipe:[2]>, \"x\", 1) = 1"),
      fortgesetzt("mkdir", "0", SERVER)] + ohne(NEU, [mkdir(FUHRLOG)] + ordner_fest(HEIM)),
     [ordner_offen(HEIM)]),
    ("Kuerzen, festschreiben, weiterschreiben",
     dict(gekuerzt=True, bestaetigt=1),
     VORHANDEN + [kuerzen(), fsync()] + ZEILE + [bestaetigt(1), schliessen()], []),
    ("Kuerzen und schliessen ohne fsync",
     dict(gekuerzt=True), VORHANDEN + ZEILE + [kuerzen(), schliessen()],
     ["Griff 4 nach dem Kuerzen geschlossen, ohne es festzuschreiben"]),
    ("nach dem Kuerzen geschrieben, bevor es fest ist",
     {}, VORHANDEN + [kuerzen()] + ZEILE + [bestaetigt(1)],
     ["Fahrtenbuch beschrieben, bevor das Kuerzen fest ist"]),
    ("bestaetigt, waehrend das Kuerzen offen ist",
     {}, VORHANDEN + ZEILE + [kuerzen(), bestaetigt(1), fsync()],
     ["Datensatz 1 bestaetigt, aber das Kuerzen ist nicht festgeschrieben"]),
    ("unter wine: Kuerzen im wineserver, fsync im Wirt",
     dict(gekuerzt=True, bestaetigt=1),
     VORHANDEN + [kuerzen(f"226<{J}>", SERVER), fsync()] + ZEILE +
     [bestaetigt(1), schliessen(f"226<{J}>", SERVER)], []),
    ("fsync nach EIO wiederholt",
     {}, VORHANDEN + [schreiben(), fsync(ergebnis=EIO), fsync()],
     ["fsync des Fahrtenbuchs nach einem Fehler wiederholt"]),
    ("fsync nach EINTR wiederholt",
     dict(eintr=True, bestaetigt=1),
     VORHANDEN + [schreiben(), fsync(ergebnis=EINTR), fsync(), bestaetigt(1)], []),
    ("fsync nach ERESTARTSYS wiederholt",
     dict(bestaetigt=1),
     VORHANDEN + [schreiben(), fsync(ergebnis=NEUSTART), fsync(), bestaetigt(1)], []),
    ("Fahrtenbuch ohne O_CLOEXEC",
     dict(cloexec=True), [oeffnen("O_RDWR|O_NOCTTY|O_APPEND")] + ZEILE,
     ["Fahrtenbuch ohne O_CLOEXEC geoeffnet"]),
    ("Fahrtenbuch ohne O_CLOEXEC, ohne --cloexec",
     {}, [oeffnen("O_RDWR|O_NOCTTY|O_APPEND")] + ZEILE, []),
    ("Fahrtenbuch nie beschrieben",
     {}, VORHANDEN + [schreiben(f"5<{SPIEL}/anderes.jsonl>"), fsync()],
     [f"Fahrtenbuch {J} nie beschrieben"]),
    ("zu wenige Bestaetigungen",
     dict(bestaetigt=3), VORHANDEN + ZEILE + [bestaetigt(1)] + ZEILE + [bestaetigt(2)],
     ["2 Bestaetigungen statt 3"]),
    ("kein ftruncate, obwohl verlangt",
     dict(gekuerzt=True), VORHANDEN + ZEILE, ["kein ftruncate des Fahrtenbuchs"]),
    ("kein EINTR am fsync des Fahrtenbuchs",
     dict(eintr=True), VORHANDEN + ZEILE + [fsync(f"5<{SPIEL}>", EINTR), fsync(f"5<{SPIEL}>")],
     ["kein fsync des Fahrtenbuchs an EINTR gescheitert"]),
    ("pread64 und flock des Fahrtenbuchs an EINTR gescheitert",
     dict(eintr_pread=True, eintr_flock=True),
     VORHANDEN + [z(f"flock(4<{J}>, LOCK_EX|LOCK_NB) = {EINTR}"),
                  z(f"flock(4<{J}>, LOCK_EX|LOCK_NB) = 0"),
                  z(f"pread64(4<{J}>, 0x7f269e8b0010, 1048576, 0) = {EINTR}"),
                  z(f'pread64(4<{J}>, "", 1048576, 0) = 0')] + ZEILE, []),
    ("EINTR nur an fremden Dateien",
     dict(eintr_pread=True, eintr_flock=True),
     [z(f"pread64(3<{LIBC}>, 0x7ffe11406850, 784, 64) = {EINTR}")] + VORHANDEN +
     [z(f"flock(5<{SPIEL}>, LOCK_EX) = {EINTR}")] + ZEILE,
     ["kein pread64 des Fahrtenbuchs an EINTR gescheitert",
      "kein flock des Fahrtenbuchs an EINTR gescheitert"]),
]


def pruefen(optionen, zeilen):
    pruefer = spur_pruefen.Pruefer(J, WURZEL, **optionen)
    for zeile in zeilen:
        pruefer.zeile(zeile + "\n")
    return [text for _, text in pruefer.ende()]


class Regeln(unittest.TestCase):
    def test_faelle(self):
        for name, optionen, zeilen, erwartet in FALLE:
            with self.subTest(name):
                self.assertEqual(pruefen(optionen, zeilen), erwartet, "\n".join(zeilen))


class Befehlszeile(unittest.TestCase):
    def aufrufen(self, *argumente, zeilen=None):
        with tempfile.TemporaryDirectory() as ordner:
            spur = os.path.join(ordner, "lauf.spur")
            if zeilen is not None:
                with open(spur, "w", encoding="latin-1") as datei:
                    datei.write("\n".join(zeilen) + "\n")
            return subprocess.run(
                [sys.executable, os.path.join(HIER, "spur_pruefen.py"), *argumente, spur],
                capture_output=True, text=True, check=False)

    def test_in_ordnung(self):
        lauf = self.aufrufen(f"--journal={J}", f"--wurzel={WURZEL}/", "--ordner", "--cloexec",
                             "--bestaetigt=1", zeilen=NEU)
        self.assertEqual((lauf.returncode, lauf.stderr), (0, ""))
        self.assertEqual(lauf.stdout,
                         "Spur in Ordnung: 1 Bestaetigungen, 1 Zeilen geschrieben, "
                         "1 fsync des Fahrtenbuchs\n")

    def test_verletzt_mit_zeilennummer(self):
        lauf = self.aufrufen(f"--journal={J}", f"--wurzel={WURZEL}", "--bestaetigt=2",
                             zeilen=VORHANDEN + [schreiben(), bestaetigt(1), fsync()])
        self.assertEqual(lauf.returncode, 1)
        self.assertEqual(lauf.stderr, f"Spur 3: {nicht_fest()}\n"
                                      "Spur 4: 1 Bestaetigungen statt 2\n")
        self.assertEqual(lauf.stdout, "")

    def test_falsch_aufgerufen(self):
        for name, argumente, zeilen in [
                ("ohne --journal", [f"--wurzel={WURZEL}"], NEU),
                ("ohne --wurzel", [f"--journal={J}"], NEU),
                ("unbekannte Option", [f"--journal={J}", f"--wurzel={WURZEL}", "--eintr=1"], NEU),
                ("Spur fehlt", [f"--journal={J}", f"--wurzel={WURZEL}"], None)]:
            with self.subTest(name):
                lauf = self.aufrufen(*argumente, zeilen=zeilen)
                self.assertEqual(lauf.returncode, 2, lauf.stderr)
                self.assertIn("spur_pruefen.py: ", lauf.stderr)


if __name__ == "__main__":
    unittest.main()
