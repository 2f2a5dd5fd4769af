#!/usr/bin/env python3
"""Wie viele eingeschleuste Ein-Zeilen-Fehler fangen die Tests?

Jede Mutation ersetzt genau eine Stelle einer Quelldatei, baut die genannten Presets neu und
laesst ihre Tests laufen; gefangen ist sie, wenn ein Test scheitert. Gearbeitet wird in einer
eigenen Kopie des Repositorys (build/mutationen/quelle), der Arbeitsbaum bleibt unberuehrt.

    skripte/mutationen.py [--nur TEXT] [--liste]

Eine Mutation, deren Stelle nicht genau einmal vorkommt oder die nicht baut, ist ein Fehler der
Liste: das Skript bricht dann ab. Am Ende die Tabelle und der Anteil der gefangenen; unter 95 %
endet es mit 1.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

WURZEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (Bereich, Datei, vorher, nachher, Presets). Jede Zeile ein Fehler, wie er beim Aendern passiert.
MUTATIONEN = [
    # Schneller Weg fuer die Zeilen des Schreibers
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "return byte >= 0x20 && byte < 0x80 && byte != '\"' && byte != '\\\\';",
     "return byte < 0x80 && byte != '\"' && byte != '\\\\';", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "if (hoch < 0 || hoch > 1 || tief < 0) return false;",
     "if (hoch < 0 || tief < 0) return false;", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "return *anfang != '0' || p_ - anfang == 1;", "return true;", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "if (!ziffern(betrag) || betrag == 0 || betrag > (std::uint64_t{1} << 63)) return false;",
     "if (!ziffern(betrag) || betrag > (std::uint64_t{1} << 63)) return false;", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "if (!ziffern(wert) || p_ - ganz > 14) return false;",
     "if (!ziffern(wert) || p_ - ganz > 16) return false;", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "return leser.wort(\"}\") && leser.fertig();", "return leser.wort(\"}\");", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "    } else if (art != artAbgebrochen) {\n        return false;",
     "    } else if (art.empty()) {\n        return false;", "linux"),
    ("schneller Weg", "protokoll/zeilenpruefung.cpp",
     "if (wert > (UINT64_MAX - ziffer) / 10) return false;", "", "linux"),
    # Kopf einer Zeile und Parser
    ("Zeilenpruefung", "protokoll/zeilenpruefung.cpp",
     "if (fassung != formatFassung) {", "if (fassung > formatFassung) {", "linux"),
    ("Zeilenpruefung", "protokoll/zeilenpruefung.cpp",
     "if (felder.zeit.typ != Feldwert::Typ::text || felder.zeit.text.empty()) {",
     "if (felder.zeit.typ != Feldwert::Typ::text) {", "linux"),
    ("Zeilenpruefung", "protokoll/zeilenpruefung.cpp",
     "if (const void* nul = std::memchr(zeile.data(), '\\0', zeile.size())) {",
     "if (const void* nul = std::memchr(zeile.data(), '\\0', zeile.size() / 2)) {", "linux"),
    ("SAX", "protokoll/felder_sax.h",
     "        if (tiefe_ == 0) objekt_ = objekt;\n        anderer();\n",
     "        if (tiefe_ == 0) objekt_ = objekt;\n", "linux"),
    ("SAX", "protokoll/felder_sax.h",
     "return gueltig && sammler.istObjekt();", "return gueltig;", "linux"),
    ("SAX", "protokoll/felder_sax.h",
     "bool boolean(bool) { return anderer(); }", "bool boolean(bool) { return true; }", "linux"),
    # Durchsicht: Regeln ueber Zeilen und Stuecke
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "if (ergebnis_.letzteNummer != 0 && kopf_.seq <= ergebnis_.letzteNummer) {",
     "if (ergebnis_.letzteNummer != 0 && kopf_.seq < ergebnis_.letzteNummer) {", "linux"),
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "} else if (kopf_.sid != ergebnis_.stromkennung) {",
     "} else if (kopf_.sid.size() != ergebnis_.stromkennung.size()) {", "linux"),
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "} else if (kopf_.art == artAbgeliefert || kopf_.art == artAbgebrochen) {",
     "} else if (kopf_.art == artAbgeliefert) {", "linux"),
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "return zeile.find_first_not_of(\" \\t\\r\") == std::string_view::npos;",
     "return zeile.find_first_not_of(\" \\t\\r{\") == std::string_view::npos;", "linux"),
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "if (ergebnis_.letzteNummer != std::numeric_limits<std::uint64_t>::max()) return true;",
     "return true;", "linux"),
    ("Durchsicht", "protokoll/durchsicht.cpp",
     "        auftrag.masseKg = ganzzahlAus(felder.masseKg);",
     "        auftrag.masseKg = static_cast<std::int64_t>(felder.masseKg.bruch);", "linux"),
    ("Stuecke", "protokoll/durchsicht.cpp",
     "if (!lesen_(basis_, puffer_.get(), groesse_, gelesen) || gelesen > groesse_) {",
     "if (!lesen_(basis_, puffer_.get(), groesse_, gelesen)) {", "linux"),
    ("Stuecke", "protokoll/durchsicht.cpp",
     "            if (!leser.springen(anfang)) return Lage::rest;\n            if (std::memchr",
     "            if (!leser.springen(anfang + 1)) return Lage::rest;\n            if (std::memchr",
     "linux"),
    ("Stuecke", "protokoll/durchsicht.cpp",
     "                    ergebnis_.vollstaendigeLaenge = anfang;\n                    return abschliessen();",
     "                    ergebnis_.vollstaendigeLaenge = leser.stelle();\n                    return abschliessen();",
     "linux"),
    ("Stuecke", "protokoll/durchsicht.cpp",
     "        if (!leser.bereit()) return false;\n        leser.vor(1);",
     "        if (!leser.bereit()) return true;\n        leser.vor(1);", "linux"),
    ("Stuecke", "protokoll/durchsicht.cpp",
     "            weiter = ablehnen(unbrauchbar(kKeinObjekt), anfang, *strom.nul());",
     "            weiter = ablehnen(unbrauchbar(kKeinObjekt), anfang, anfang);", "linux"),
    # Oeffnen: Abschneiden, Sperre, neuer Strom
    ("Abschneiden", "protokoll/oeffnen.cpp",
     "if (durchsicht.vollstaendigeLaenge < durchsicht.gelesen) {",
     "if (durchsicht.vollstaendigeLaenge + 1 < durchsicht.gelesen) {", "linux"),
    ("Abschneiden", "protokoll/oeffnen.cpp",
     "if (!plattform.kuerzen(griff.datei(), durchsicht.vollstaendigeLaenge, code)) {",
     "if (!plattform.kuerzen(griff.datei(), durchsicht.gelesen, code)) {", "linux"),
    ("Abschneiden", "protokoll/plattform_posix.cpp",
     "        if (jetzt < laenge) {", "        if (false) {", "linux"),
    ("Abschneiden", "protokoll/plattform_posix.cpp",
     "const bool gekuerzt = ::ftruncate(nummer, static_cast<off_t>(laenge)) == 0 &&\n"
     "                              festschreibenOhneUnterbrechung(nummer);",
     "const bool gekuerzt = ::ftruncate(nummer, static_cast<off_t>(laenge)) == 0;", "linux"),
    ("Sperre", "protokoll/oeffnen.cpp",
     "    if (!alleinSchreiben(plattform, griff.datei(), pfadNeu, fehler)) return false;\n",
     "    alleinSchreiben(plattform, griff.datei(), pfadNeu, fehler);\n", "linux"),
    ("Sperre", "protokoll/plattform_posix.cpp",
     "if (::flock(::fileno(datei), LOCK_EX | LOCK_NB) == 0) return Sperre::gesperrt;",
     "if (::flock(::fileno(datei), LOCK_SH | LOCK_NB) == 0) return Sperre::gesperrt;", "linux"),
    ("Sperre", "protokoll/plattform_posix.cpp",
     "            if (errno == EINTR) continue;\n", "", "linux"),
    ("Sperre", "protokoll/plattform_windows.cpp",
     "stelle.OffsetHigh = 0x40000000u;  // 2^62", "stelle.OffsetHigh = 0;", "windows"),
    ("Sperre", "protokoll/plattform_windows.cpp",
     "        sperraufrufe_.loesen(griffVon(datei), 0, 1, 0, &stelle);\n        std::fclose(datei);",
     "        const HANDLE griff = griffVon(datei);\n        std::fclose(datei);\n"
     "        sperraufrufe_.loesen(griff, 0, 1, 0, &stelle);", "windows"),
    ("Oeffnen", "protokoll/oeffnen.cpp",
     "    letzterAuftrag_ = std::move(durchsicht.offenerAuftrag);",
     "    letzterAuftrag_.reset();", "linux"),
    ("Oeffnen", "protokoll/oeffnen.cpp",
     "    if (durchsicht.datensaetze == 0) {", "    if (durchsicht.letzteNummer == 1) {",
     "linux"),
    ("Oeffnen", "protokoll/oeffnen.cpp",
     "    if (oeffnung == Oeffnung::angelegt) merken(geaendert, ordner);\n", "", "linux"),
    # Dauerhaft: fsync und Wiederholen bei EINTR
    ("fsync", "protokoll/oeffnen.cpp",
     "        if (!plattform_.festschreiben(datei_)) return false;\n", "", "linux"),
    ("fsync", "protokoll/oeffnen.cpp",
     "        if (!plattform_.leeren(datei_)) return false;\n", "", "linux"),
    ("fsync", "protokoll/plattform_posix.cpp",
     "        if (errno != EINTR) return false;\n    }\n}",
     "        return false;\n    }\n}", "linux"),
    ("fsync", "protokoll/plattform_posix.cpp",
     "        const bool fest = festschreibenOhneUnterbrechung(ordner) || errno == EINVAL;",
     "        const bool fest = true;", "linux"),
    ("fsync", "protokoll/oeffnen.cpp",
     "            if (!plattform_.ordnerFestschreiben(ordnerOffen_.back())) return false;",
     "            plattform_.ordnerFestschreiben(ordnerOffen_.front());", "linux"),
    ("EINTR", "protokoll/plattform_posix.cpp",
     "            if (errno != EINTR) return false;\n        }\n    }\n\n    bool groesse",
     "            return false;\n        }\n    }\n\n    bool groesse", "linux"),
    # Schreiber
    ("Schreiber", "protokoll/protokoll.cpp",
     "    if (letzteNummer_ == std::numeric_limits<std::uint64_t>::max()) {",
     "    if (false) {", "linux"),
    ("Schreiber", "protokoll/protokoll.cpp",
     "        gestoert_ = true;\n", "", "linux"),
    ("Schreiber", "protokoll/protokoll.cpp",
     "    letzteNummer_ = nummer;\n", "    letzteNummer_ = nummer - 1;\n", "linux"),
    ("Schreiber", "protokoll/protokoll.cpp",
     "    if (!nutzdaten.empty()) zeile.append(\",\").append(nutzdaten);",
     "    zeile.append(\",\").append(nutzdaten);", "linux"),
    # Wiedererkennen eines Auftrags
    ("Auftrag einmal", "protokoll/protokoll.cpp",
     "    if (letzterAuftrag_ && *letzterAuftrag_ == schluessel) return true;",
     "    if (false) return true;", "linux"),
    ("Auftrag einmal", "protokoll/protokoll.cpp",
     "    } else if (auftragBeenden) {\n        letzterAuftrag_.reset();",
     "    } else if (auftragBeenden) {", "linux"),
    ("Auftrag einmal", "protokoll/protokoll.cpp",
     "        : von(utf8Ersetzen(vonRoh)),", "        : von(vonRoh),", "linux"),
    ("Auftrag einmal", "protokoll/auftragsschluessel.cpp",
     "    schluessel.append(masse).append(1, trenner);\n", "", "linux"),
    ("Auftrag einmal", "erfassung/konfiguration.cpp",
     "        ziel.protokoll.auftragBeenden();\n", "", "linux"),
    # Kodierungen
    ("Kodierung", "protokoll/jsontext.cpp",
     "            case 0x22:\n                ergebnis += \"\\\\\\\"\";",
     "            case 0x22:\n                ergebnis += \"\\\"\";", "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "                if (byte < 0x20) {", "                if (byte < 0x1f) {", "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "    if (!std::isfinite(wert)) return \"0.0\";", "", "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 1);",
     "        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 2);",
     "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "        const unsigned bis = erstes == 0xed ? 0x9f : 0xbf;",
     "        const unsigned bis = 0xbf;", "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "    if (erstes >= 0xc2 && erstes <= 0xdf) return folge(1, 0x80, 0xbf) ? 2 : 0;",
     "    if (erstes >= 0xc0 && erstes <= 0xdf) return folge(1, 0x80, 0xbf) ? 2 : 0;", "linux"),
    ("Kodierung", "protokoll/jsontext.cpp",
     "            ergebnis += \"\\xef\\xbf\\xbd\";\n            ++stelle;",
     "            ++stelle;", "linux"),
    ("Zeit", "protokoll/stromkennung_zeit.cpp",
     "    if (rest < 0) {", "    if (rest < -1) {", "linux"),
    ("Zeit", "protokoll/stromkennung_zeit.cpp",
     "    ziffernAnhaengen(text, rest / 60 % 60, 2);", "    ziffernAnhaengen(text, rest / 60, 2);",
     "linux"),
    ("Zeit", "protokoll/stromkennung_zeit.cpp",
     "    return sekunden > kSpaetesteSystemzeit ? -1 : sekunden;",
     "    return sekunden > kSpaetesteSystemzeit + 1 ? -1 : sekunden;", "linux"),
    ("Stromkennung", "protokoll/stromkennung_zeit.cpp",
     "    const std::uint64_t wert = (static_cast<std::uint64_t>(a) << 32) | b;",
     "    const std::uint64_t wert = (static_cast<std::uint64_t>(a) << 32) | a;", "linux"),
    # Meldungen ins Log
    ("Log-Zeile", "protokoll/meldetext.cpp",
     "        case '\\n':\n            ziel += \"\\\\n\";",
     "        case '\\n':\n            ziel += \"\\n\";", "linux"),
    ("Log-Zeile", "plugin/hostlog.cpp",
     "        zeile += einzeilig(text);", "        zeile += text;", "linux"),
    ("Log-Zeile", "protokoll/meldetext.cpp",
     "    while (ende > 0 && istFolgebyte(wert[ende])) --ende;", "", "linux"),
    # Tor und Einstieg
    ("Tor", "plugin/tor.cpp",
     "    return (fassung >> 16) == 1 && fassung >= mindestFassung;",
     "    return fassung >= mindestFassung;", "linux"),
    ("Tor", "plugin/tor.cpp",
     "    return (fassung >> 16) == 1 && fassung >= mindestFassung;",
     "    return (fassung >> 16) == 1 && fassung > mindestFassung;", "linux"),
    ("Tor", "plugin/einstieg.cpp",
     "    return fassung == scs::kTelemetrie100 || fassung == scs::kTelemetrie101;",
     "    return fassung >= scs::kTelemetrie100;", "linux"),
    ("Tor", "ablage/ablage.cpp",
     "        if (spiel.spielId == spielId) return &spiel;",
     "        if (spiel.spielId.size() == spielId.size()) return &spiel;", "linux"),
    ("Tor", "plugin/einstieg.cpp",
     "    laeuft = true;\n", "", "linux"),
    ("Benutzerordner", "ablage/ablage.cpp",
     "    return stand == Umgebungswert::gesetzt && istAbsolut(ordner);",
     "    return stand == Umgebungswert::gesetzt;", "linux"),
    ("Benutzerordner", "ablage/ablage.cpp",
     "    if (stand == Umgebungswert::fehlt) stand = umgebungsWert(\"HOME\", ordner);",
     "    if (stand != Umgebungswert::gesetzt) stand = umgebungsWert(\"HOME\", ordner);",
     "windows"),
    # Verdrahtung
    ("Verdrahtung", "plugin/verdrahtung.cpp",
     "        abmelden(satz, scs::kEreignisKonfiguration);\n", "", "linux"),
    ("Verdrahtung", "plugin/verdrahtung.cpp",
     "        melden(scs::kLogFehler, \"Die Anmeldung fuer die Auftragsdaten schlug fehl.\");\n"
     "        protokoll.schliessen();\n",
     "        melden(scs::kLogFehler, \"Die Anmeldung fuer die Auftragsdaten schlug fehl.\");\n",
     "linux"),
    ("Verdrahtung", "plugin/verdrahtung.cpp",
     "               satz.anmelden(ereignis, rueckruf, nullptr) == scs::kErfolg;",
     "               satz.anmelden(ereignis, rueckruf, nullptr) >= scs::kErfolg;", "linux"),
    # Erfassung
    ("Erfassung", "erfassung/attribute.cpp",
     "        if (eintrag->index == scs::kKeinIndex && std::strcmp(eintrag->name, name) == 0) {",
     "        if (std::strcmp(eintrag->name, name) == 0) {", "linux"),
    ("Erfassung", "erfassung/attribute.cpp",
     "    const double verschoben = x < 0.0 ? x - 0.5 : x + 0.5;",
     "    const double verschoben = x + 0.5;", "linux"),
    ("Erfassung", "erfassung/attribute.cpp",
     "            return lesen<std::uint8_t>(wert) != 0 ? 1.0 : 0.0;",
     "            return lesen<std::uint8_t>(wert);", "linux"),
    ("Erfassung", "erfassung/spielereignis.cpp",
     "    if (betrag > grenze) return std::numeric_limits<std::int64_t>::max();\n", "", "linux"),
    ("Erfassung", "erfassung/spielereignis.cpp",
     "    const double schadenProzent = zahlAttribut(liste, \"cargo.damage\") * 100.0;",
     "    const double schadenProzent = zahlAttribut(liste, \"cargo.damage\");", "linux"),
    ("Erfassung", "erfassung/konfiguration.cpp",
     "    return info.id != nullptr && std::strcmp(info.id, \"job\") == 0;",
     "    return info.id != nullptr && std::strncmp(info.id, \"job\", 3) == 0;", "linux"),
    # Auswertung in fahrtenbuch
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "        if (!fahrt.mitAuftrag) ++summen.abbruecheOhneAuftrag;\n", "", "linux"),
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "    if (!__builtin_add_overflow(a, b, &summe)) return summe;", "    return a + b;", "linux"),
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "        return a.anzahl != b.anzahl ? a.anzahl > b.anzahl : a.name < b.name;",
     "        return a.anzahl > b.anzahl;", "linux"),
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "           (zahl(17, '5') || (zeit[17] == '6' && zeit[18] == '0'));", "           true;",
     "linux"),
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "    if (karte.size() > laenge && karte[laenge] != '/') return false;\n", "", "linux"),
    ("Statistik", "fahrtenbuch/kern/statistik.cpp",
     "        ++summen.schadenAnzahl;\n", "", "linux"),
    ("Tabelle", "fahrtenbuch/darstellung/csv.cpp",
     "    return fmt::format(\"{}{},{:02}\", negativ ? \"-\" : \"\", betrag / 100, betrag % 100);",
     "    return fmt::format(\"{}{},{}\", negativ ? \"-\" : \"\", betrag / 100, betrag % 100);",
     "linux"),
    ("Tabelle", "fahrtenbuch/darstellung/csv.cpp",
     "    if (*cents % 100 == 0) return fmt::format(\"{}\", *cents / 100);", "", "linux"),
    ("Tabelle", "fahrtenbuch/darstellung/text.cpp",
     "        lesung.restBytes == 1 ? \"ist\" : \"sind\");", "        \"sind\");", "linux"),
    # Umlenkungen auf alte glibc
    ("glibc", "plugin/glibc_fassungen.cpp",
     "char __wrap___libc_single_threaded = 0;", "char __wrap___libc_single_threaded = 1;",
     "linux"),
    ("glibc", "plugin/glibc_fassungen.cpp",
     "    return __xstat(kStatFassung, pfad, info);", "    return __xstat(3, pfad, info);", "linux"),
    ("glibc", "plugin/CMakeLists.txt",
     "-static-libstdc++ -shared-libgcc", "-static-libstdc++ -static-libgcc", "linux"),
    # Kind aus fork
    ("fork", "protokoll/plattform_posix.cpp",
     "    if (leer < 0 || ::dup2(leer, nummer) < 0) {", "    if (true) {", "linux"),
]


def ausfuehren(befehl, ordner, protokoll=None):
    ergebnis = subprocess.run(befehl, cwd=ordner, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace")
    if protokoll is not None:
        with open(protokoll, "a", encoding="utf-8") as datei:
            datei.write("$ " + " ".join(befehl) + "\n" + ergebnis.stdout)
    return ergebnis.returncode, ergebnis.stdout


def kopieHerstellen(quelle):
    """Eine Kopie des eingecheckten Stands samt ungesicherter Aenderungen."""
    if not os.path.isdir(os.path.join(quelle, ".git")):
        os.makedirs(os.path.dirname(quelle), exist_ok=True)
        subprocess.run(["git", "clone", "-q", WURZEL, quelle], check=True)
    subprocess.run(["git", "fetch", "-q", WURZEL, "HEAD"], cwd=quelle, check=True)
    subprocess.run(["git", "reset", "-q", "--hard", "FETCH_HEAD"], cwd=quelle, check=True)
    differenz = subprocess.run(["git", "diff", "HEAD"], cwd=WURZEL, check=True,
                               stdout=subprocess.PIPE).stdout
    if differenz:
        subprocess.run(["git", "apply", "--whitespace=nowarn"], cwd=quelle, input=differenz,
                       check=True)


def presetsBauen(quelle, presets, protokoll):
    for preset in presets:
        # Ohne -Werror: gefragt ist, ob ein Test den Fehler faengt, nicht der Compiler.
        rc, aus = ausfuehren(["cmake", "--preset", preset, "-DFUHRLOG_WERROR=OFF"], quelle,
                             protokoll)
        if rc == 0:
            rc, aus = ausfuehren(["cmake", "--build", "--preset", preset], quelle, protokoll)
        if rc != 0:
            return False, aus
    return True, ""


def testen(quelle, presets, protokoll):
    gescheitert = []
    for preset in presets:
        rc, aus = ausfuehren(["ctest", "--preset", preset, "-j", "8"], quelle, protokoll)
        if rc != 0:
            gescheitert += re.findall(r"^\s*\d+ - (\S+)", aus, flags=re.M) or ["ctest " + preset]
    return gescheitert


def main():
    argumente = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argumente.add_argument("--nur", help="nur Mutationen, deren Bereich oder Datei dies enthaelt")
    argumente.add_argument("--liste", action="store_true", help="nur die Liste zeigen")
    argumente.add_argument("--ab", type=int, default=1, help="erst ab dieser Nummer der Liste")
    optionen = argumente.parse_args()

    auswahl = [m for m in MUTATIONEN[optionen.ab - 1:]
               if not optionen.nur or optionen.nur in m[0] or optionen.nur in m[1]]
    if optionen.liste:
        for bereich, datei, vorher, nachher, presets in auswahl:
            print(f"{bereich:15} {datei:38} {presets:8} {vorher.splitlines()[0].strip()[:60]}")
        return 0

    arbeit = os.path.join(WURZEL, "build", "mutationen")
    quelle = os.path.join(arbeit, "quelle")
    protokoll = os.path.join(arbeit, "protokoll.txt")
    kopieHerstellen(quelle)
    if os.path.exists(protokoll):
        os.remove(protokoll)
    alle = sorted({p for m in auswahl for p in m[4].split(",")})
    gebaut, aus = presetsBauen(quelle, alle, protokoll)
    if not gebaut or testen(quelle, alle, protokoll):
        print("Ohne Mutation baut oder besteht der Stand nicht; siehe " + protokoll)
        return 2

    zeilen = []
    for nummer, (bereich, datei, vorher, nachher, presets) in enumerate(auswahl, optionen.ab):
        pfad = os.path.join(quelle, datei)
        with open(pfad, encoding="utf-8") as f:
            original = f.read()
        if original.count(vorher) != 1:
            print(f"Mutation {nummer} ({datei}): die Stelle steht {original.count(vorher)} Mal da")
            return 2
        anfang = time.monotonic()
        with open(pfad, "w", encoding="utf-8") as f:
            f.write(original.replace(vorher, nachher))
        try:
            liste = presets.split(",")
            gebaut, aus = presetsBauen(quelle, liste, protokoll)
            if not gebaut:
                print(f"Mutation {nummer} ({datei}) baut nicht:\n{aus[-3000:]}")
                return 2
            gescheitert = testen(quelle, liste, protokoll)
        finally:
            with open(pfad, "w", encoding="utf-8") as f:
                f.write(original)
        gefangen = bool(gescheitert)
        kurz = vorher.strip().splitlines()[0].strip()[:56]
        zeilen.append((bereich, datei, kurz, gefangen, gescheitert[:2]))
        print(f"[{nummer}/{len(MUTATIONEN)}] {'gefangen ' if gefangen else 'ENTKOMMEN'} "
              f"{bereich}: {datei}: {kurz} ({time.monotonic() - anfang:.0f} s)"
              + (f" <- {', '.join(gescheitert[:2])}" if gefangen else ""), flush=True)
    presetsBauen(quelle, alle, protokoll)

    gefangen = sum(1 for z in zeilen if z[3])
    print("\n| Bereich | Datei | Stelle | gefangen von |\n|---|---|---|---|")
    for bereich, datei, kurz, ja, tests in zeilen:
        stelle = kurz.replace("|", "\\|")
        print(f"| {bereich} | `{datei}` | `{stelle}` | {', '.join(tests) if ja else '**nichts**'} |")
    anteil = 100.0 * gefangen / len(zeilen) if zeilen else 100.0
    print(f"\n{gefangen} von {len(zeilen)} gefangen: {anteil:.1f} %")
    return 0 if anteil >= 95.0 else 1


if __name__ == "__main__":
    sys.exit(main())
