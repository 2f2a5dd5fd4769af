#include "fahrtenbuch/befehle/einlesen.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/befehle/verweis_ins_leere.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

// Nur lesen: dieselben Aufrufe, mit denen das Plug-in die Datei beim Oeffnen liest, stueckweise.
// grund: bei unlesbar der Text des Systems.
Lesestand lesend(const std::string& pfad, const std::function<void(const Lesefunktion&)>& tun,
                 std::string& grund) {
    Plattform& plattform = systemPlattform();
    if (!plattform.gibtEs(pfad)) return Lesestand::fehlt;
    std::FILE* datei = nullptr;
    std::error_code code;
    const Oeffnung oeffnung = plattform.journalOeffnen(pfad, Zugriff::lesen, datei, code);
    if (oeffnung != Oeffnung::geoeffnet) {
        grund = oeffnung == Oeffnung::keineDatei ? "keine gewoehnliche Datei"
                                                 : plattform.systemText(code);
        return Lesestand::unlesbar;
    }
    const Dateigriff griff(plattform, datei);
    tun([&plattform, datei](std::uint64_t versatz, char* puffer, std::size_t laenge,
                            std::size_t& gelesen) {
        return plattform.lesen(datei, versatz, puffer, laenge, gelesen);
    });
    return Lesestand::gelesen;
}

}  // namespace

std::vector<std::string> ueblicheFahrtenbuecher() {
    std::vector<std::string> pfade;
    for (const auto& spiel : bekannteSpiele) {
        std::string pfad = protokollPfad(spiel.dateiName);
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

Lesestand dateiLesen(const std::string& pfad, const FahrtenZiel& ziel, Lesung& lesung,
                     std::string& grund) {
    const Lesestand stand = lesend(
        pfad, [&](const Lesefunktion& lesen) { lesung = fahrtenLesen(lesen, ziel); }, grund);
    if (stand != Lesestand::gelesen) return stand;
    if (!lesung.durchsicht.lesefehler) return Lesestand::gelesen;
    grund = "Fehler beim Lesen";
    return Lesestand::unlesbar;
}

Befund befundLesen(const std::string& pfad, const Lesung& lesung) {
    Befund befund;
    std::string grund;
    lesend(
        pfad, [&](const Lesefunktion& lesen) { befund = befundErheben(lesen, lesung); }, grund);
    return befund;
}

void lesefehlerMelden(Lesestand stand, const std::string& pfad, const std::string& grund,
                      std::ostream& fehler) {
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
    if (datei) {
        pfade.push_back(*datei);
        return true;
    }
    const std::vector<std::string> ueblich = ueblicheFahrtenbuecher();
    if (ueblich.empty()) {
        fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
        return false;
    }
    for (const std::string& pfad : ueblich) {
        if (systemPlattform().gibtEs(pfad)) pfade.push_back(pfad);
    }
    if (pfade.empty()) {
        fehler << "fahrtenbuch: Kein Fahrtenbuch gefunden (gesucht: \""
               << konsolenSicher(ueblich[0]) << "\" und \"" << konsolenSicher(ueblich[1])
               << "\").\n";
        return false;
    }
    return true;
}

bool auswerten(const std::vector<std::string>& pfade, const Zeitzone& zone,
               std::vector<Auswertung>& auswertungen,
               const std::function<void(std::size_t, const Fahrt&)>& jedeFahrt,
               std::ostream& fehler, const Zeitraum& zeitraum) {
    for (const std::string& pfad : pfade) {
        Statistik statistik(zone);
        const std::size_t index = auswertungen.size();
        Auswertung auswertung;
        auswertung.pfad = pfad;
        std::string grund;
        const Lesestand stand = dateiLesen(
            pfad,
            [&](const Fahrt& fahrt) {
                if (!zeitraum.enthaelt(fahrt)) return;
                statistik.aufnehmen(fahrt);
                if (jedeFahrt) jedeFahrt(index, fahrt);
            },
            auswertung.lesung, grund);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, grund, fehler);
            return false;
        }
        auswertung.zusammenfassung = statistik.ergebnis();
        auswertungen.push_back(std::move(auswertung));
    }
    return true;
}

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
