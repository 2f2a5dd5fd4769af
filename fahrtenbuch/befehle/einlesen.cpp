/*
 * Finds the logbooks, reads each one in two passes and turns failures into messages and return
 * values. quellenBestimmen supplies the paths: the named file, or the usual logbooks that exist
 * together with the streams beside them. For each path a Quelle is opened, koepfeLesen fills the
 * Lesung and the list of sections, and fahrtenLesen then hands the trips of those sections to the
 * works. That order is fixed, because the second pass reads the sections the first one stored.
 * auswerten runs both passes file by file, while alleKoepfeLesen stops after the first and leaves
 * the sources open for its caller.
 */
#include "fahrtenbuch/befehle/einlesen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/beiarbeiten.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/befehle/verweis_ins_leere.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/pfad_utf8.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

// Nur lesen: dieselben Aufrufe, mit denen das Plug-in die Datei beim Oeffnen liest, stueckweise.
// grund: bei unlesbar der Text des Systems.
Lesestand lesend(const std::string& pfad, const std::function<void(const Lesefunktion&)>& tun,
                 std::string& grund) {
    // The source lives only for this call, so tun must not keep the read function it is given. If
    // opening fails, tun never runs and only the state and grund tell why.
    Quelle quelle;
    const Lesestand stand = quelle.oeffnen(pfad, grund);
    if (stand == Lesestand::gelesen) tun(quelle.lesen());
    return stand;
}

constexpr std::string_view kEndung = ".jsonl";

bool endetMit(std::string_view text, std::string_view ende) {
    return text.size() >= ende.size() && text.substr(text.size() - ende.size()) == ende;
}

}  // namespace

// Accepts 1 to 64 ASCII characters. Dots and path separators are excluded, so an id cannot lead
// into another folder or add a further name part: "a-1" passes, "a.1" does not.
bool kennungTaugtAlsName(std::string_view kennung) {
    return !kennung.empty() && kennung.size() <= 64 &&
           std::all_of(kennung.begin(), kennung.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == '_';
           });
}

namespace {

std::string ohneEndung(const std::string& pfad) {
    return endetMit(pfad, kEndung) ? pfad.substr(0, pfad.size() - kEndung.size()) : pfad;
}

}  // namespace

// "buch.jsonl" with id "x1" gives "buch.x1.jsonl"; a path without the ending keeps its full name,
// so "buch" gives the same result.
std::string stromPfad(const std::string& fahrtenbuch, const std::string& kennung) {
    return ohneEndung(fahrtenbuch) + "." + kennung + std::string(kEndung);
}

std::vector<std::string> eigeneStroeme(const std::string& fahrtenbuch) {
    const std::filesystem::path pfad = pfadAusUtf8(fahrtenbuch);
    // The trailing dot belongs to the stem, so "buch2.x1.jsonl" is not taken for a stream of
    // "buch.jsonl".
    const std::string stamm = utf8AusPfad(pfadAusUtf8(ohneEndung(fahrtenbuch)).filename()) + ".";
    std::vector<std::string> stroeme;
    std::error_code code;
    const std::filesystem::path ordner =
        pfad.has_parent_path() ? pfad.parent_path() : std::filesystem::path(".");
    // The error_code forms keep a missing or unreadable folder from throwing: the loop simply
    // ends, and what was found up to then is returned.
    for (std::filesystem::directory_iterator eintrag(ordner, code), ende; !code && eintrag != ende;
         eintrag.increment(code)) {
        const std::string name = utf8AusPfad(eintrag->path().filename());
        // For "buch.jsonl" the stem "buch." has 5 characters and the ending 6, so a name needs at
        // least 12. That drops "buch.jsonl" itself (10) and keeps the length subtraction below
        // from wrapping; "buch.x1.jsonl" (13) leaves the 2 characters "x1".
        if (name.size() <= stamm.size() + kEndung.size() || name.compare(0, stamm.size(), stamm) ||
            !endetMit(name, kEndung))
            continue;
        const std::string_view kennung = std::string_view(name).substr(
            stamm.size(), name.size() - stamm.size() - kEndung.size());
        if (kennungTaugtAlsName(kennung))
            stroeme.push_back(stromPfad(fahrtenbuch, std::string(kennung)));
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(stroeme.begin(), stroeme.end());
    return stroeme;
}

std::vector<std::string> gefundeneFahrtenbuecher(const std::vector<std::string>& ueblich) {
    std::vector<std::string> pfade;
    for (const std::string& pfad : ueblich) {
        // Streams are looked for even when the logbook itself is gone, so they can still be found
        // on their own.
        if (systemPlattform().gibtEs(pfad)) pfade.push_back(pfad);
        for (std::string& strom : eigeneStroeme(pfad)) pfade.push_back(std::move(strom));
    }
    return pfade;
}

std::vector<std::string> ueblicheFahrtenbuecher() {
    std::vector<std::string> pfade;
    for (const auto& spiel : bekannteSpiele) {
        std::string pfad = protokollPfad(spiel.dateiName);
        // One path that cannot be determined empties the whole list; quellenBestimmen reads an
        // empty list as an unknown user directory.
        if (pfad.empty()) return {};
        pfade.push_back(std::move(pfad));
    }
    return pfade;
}

bool istUeblichesFahrtenbuch(const std::string& pfad) {
    for (const std::string& ueblich : ueblicheFahrtenbuecher()) {
        if (gleicherOrt(pfad, ueblich)) return true;
    }
    return false;
}

// Runs the first pass only; the section list is discarded with the local source, so the trips
// cannot be read afterwards.
Lesestand dateiLesen(const std::string& pfad, Lesung& lesung, std::string& grund) {
    Quelle quelle;
    const Lesestand stand = quelle.oeffnen(pfad, grund);
    if (stand != Lesestand::gelesen) return stand;
    return quelle.koepfeLesen(lesung, grund);
}

Lesestand Quelle::oeffnen(const std::string& pfad, std::string& grund) {
    Plattform& plattform = systemPlattform();
    // A missing file is told apart before opening, and grund stays untouched then;
    // lesefehlerMelden words that case without it.
    if (!plattform.gibtEs(pfad)) return Lesestand::fehlt;
    std::FILE* datei = nullptr;
    std::error_code code;
    const Oeffnung oeffnung = plattform.journalOeffnen(pfad, Zugriff::lesen, datei, code);
    if (oeffnung != Oeffnung::geoeffnet) {
        grund = oeffnung == Oeffnung::keineDatei ? "keine gewoehnliche Datei"
                                                 : plattform.systemText(code);
        return Lesestand::unlesbar;
    }
    griff_ = Dateigriff(plattform, datei);
    // The function captures the bare file pointer that griff_ holds, so it is usable only while
    // this Quelle lives. Each call brings its own offset, and no read position is kept here that
    // threads would have to share.
    lesen_ = [&plattform, datei](std::uint64_t versatz, char* puffer, std::size_t laenge,
                                 std::size_t& gelesen) {
        return plattform.lesen(datei, versatz, puffer, laenge, gelesen);
    };
    return Lesestand::gelesen;
}

Lesestand Quelle::koepfeLesen(Lesung& lesung, std::string& grund) {
    std::uint64_t groesse = 0;
    // Ohne Groesse ist es ein Block, der bis zum Ende reicht.
    if (!systemPlattform().groesse(griff_.datei(), groesse)) groesse = 0;
    // lesung is overwritten before the read error is checked, so after unlesbar it holds the
    // result of the failed pass.
    lesung = koepfeVerteilt(lesen_, groesse, leseThreads(), abschnitte_);
    if (!lesung.durchsicht.lesefehler) return Lesestand::gelesen;
    grund = "Fehler beim Lesen";
    return Lesestand::unlesbar;
}

// Needs a preceding koepfeLesen: without it abschnitte_ is empty and there are no sections to hand
// out.
Lesestand Quelle::fahrtenLesen(const Zeitraum& zeitraum, Abschnittsarbeit& arbeit,
                               std::string& grund) const {
    if (fahrtenVerteilt(lesen_, abschnitte_, leseThreads(), zeitraum, arbeit))
        return Lesestand::gelesen;
    grund = "Fehler beim Lesen";
    return Lesestand::unlesbar;
}

// Opens the path anew. If that fails, the default Befund comes back and the reason is dropped.
Befund befundLesen(const std::string& pfad, const Lesung& lesung) {
    Befund befund;
    std::string grund;
    lesend(
        pfad, [&](const Lesefunktion& lesen) { befund = befundErheben(lesen, lesung); }, grund);
    return befund;
}

void lesefehlerMelden(Lesestand stand, const std::string& pfad, const std::string& grund,
                      std::ostream& fehler) {
    // Only a path reported as missing can be a link to nowhere, so the link is looked up in that
    // case alone.
    const std::optional<VerweisInsLeere> verweis =
        stand == Lesestand::fehlt ? verweisInsLeere(pfad) : std::nullopt;
    fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad) << "\" ";
    if (verweis) {
        fehler << "ist ein " << verweisText(*verweis) << ".\n";
    } else if (stand == Lesestand::fehlt) {
        // Nur die beiden Fahrtenbuecher des Plug-ins entstehen von selbst; jede andere Datei ist
        // wohl falsch geschrieben.
        fehler << (istUeblichesFahrtenbuch(pfad)
                       ? "gibt es nicht; das Plug-in legt sie beim ersten Start an.\n"
                       : "gibt es nicht.\n");
    } else {
        fehler << "laesst sich nicht lesen: " << konsolenSicher(grund) << ".\n";
    }
}

int stufe(const Lesung& lesung) {
    return lesung.brauchbar ? kBrauchbar : kAbgelehnt;
}

bool quellenBestimmen(const std::optional<std::string>& datei, std::vector<std::string>& pfade,
                      std::ostream& fehler) {
    // A named file is appended unchecked; if it is missing, that shows when it is opened. Without
    // a name, pfade is replaced by what was found.
    if (datei) {
        pfade.push_back(*datei);
        return true;
    }
    const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
    if (ueblich.empty()) {
        fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
        return false;
    }
    pfade = gefundeneFahrtenbuecher(ueblich);
    if (pfade.empty()) {
        // The message indexes two entries, which relies on bekannteSpiele listing at least two
        // games, since a list that is not empty has one path for each.
        fehler << "fahrtenbuch: Kein Fahrtenbuch gefunden (gesucht: \""
               << konsolenSicher(ueblich[0]) << "\" und \"" << konsolenSicher(ueblich[1])
               << "\").\n";
        return false;
    }
    return true;
}

bool auswerten(const std::vector<std::string>& pfade, const Zeitzone& zone,
               std::vector<Auswertung>& auswertungen, const Beiarbeiten& weitere,
               std::ostream& fehler, const Zeitraum& zeitraum) {
    for (const std::string& pfad : pfade) {
        Auswertung auswertung;
        auswertung.pfad = pfad;
        Quelle quelle;
        std::string grund;
        Lesestand stand = quelle.oeffnen(pfad, grund);
        if (stand == Lesestand::gelesen) stand = quelle.koepfeLesen(auswertung.lesung, grund);
        // Both objects are new for each file, so no figures carry over from one logbook to the
        // next. The group stores a pointer to statistik, which therefore has to outlast
        // fahrtenLesen.
        Statistikarbeit statistik(zone);
        Arbeitsgruppe gruppe;
        gruppe.arbeiten().push_back(&statistik);
        if (stand == Lesestand::gelesen) {
            // Extra works join before the trips are read, and only for a file whose first pass
            // succeeded. The index passed is the position this file's entry will take: with two
            // entries present it is 2.
            if (weitere) weitere(auswertungen.size(), gruppe.arbeiten());
            stand = quelle.fahrtenLesen(zeitraum, gruppe, grund);
        }
        // The first unreadable file ends the run. Earlier entries stay in auswertungen, the failed
        // one is not added.
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, grund, fehler);
            return false;
        }
        auswertung.zusammenfassung = statistik.ergebnis();
        auswertungen.push_back(std::move(auswertung));
    }
    return true;
}

bool alleKoepfeLesen(const std::vector<std::string>& pfade, std::deque<Quelle>& quellen,
                     std::vector<Auswertung>& auswertungen, std::ostream& fehler) {
    for (const std::string& pfad : pfade) {
        // Entry and source are appended together before opening, so in containers that start empty
        // equal indexes belong to the same file. A failed file therefore leaves its entry behind,
        // unlike in auswerten. Quelle cannot be copied; the deque builds it in place and never
        // moves it as it grows.
        Auswertung& auswertung = auswertungen.emplace_back();
        auswertung.pfad = pfad;
        std::string grund;
        Quelle& quelle = quellen.emplace_back();
        Lesestand stand = quelle.oeffnen(pfad, grund);
        if (stand == Lesestand::gelesen) stand = quelle.koepfeLesen(auswertung.lesung, grund);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, grund, fehler);
            return false;
        }
    }
    return true;
}

// Goes through the whole list, so each rejected file gets its own line; a single one is enough to
// make the result kAbgelehnt.
int ablehnungenMelden(const std::vector<Auswertung>& auswertungen, std::ostream& fehler,
                      std::string_view was) {
    int ergebnis = kBrauchbar;
    for (const Auswertung& a : auswertungen) {
        if (a.lesung.brauchbar) continue;
        fehler << "fahrtenbuch: \"" << konsolenSicher(a.pfad)
               << "\": " << konsolenSicher(ablehnungsHinweis(a.lesung, was)) << "\n";
        ergebnis = kAbgelehnt;
    }
    return ergebnis;
}

}  // namespace fuhrlog
