#include "fahrtenbuch/befehle/einlesen.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "ablage/ablage.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/befehle/verweis_ins_leere.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

// Nur lesen: dieselben Aufrufe, mit denen das Plug-in die Datei beim Oeffnen liest, stueckweise.
Lesestand lesend(const std::string& pfad, const std::function<void(const Lesefunktion&)>& tun) {
    Plattform& plattform = systemPlattform();
    if (!plattform.gibtEs(pfad)) return Lesestand::fehlt;
    std::FILE* datei = nullptr;
    std::error_code code;
    if (plattform.journalOeffnen(pfad, Zugriff::lesen, datei, code) != Oeffnung::geoeffnet) {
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

Lesestand dateiLesen(const std::string& pfad, const FahrtenZiel& ziel, Lesung& lesung) {
    const Lesestand stand =
        lesend(pfad, [&](const Lesefunktion& lesen) { lesung = fahrtenLesen(lesen, ziel); });
    if (stand != Lesestand::gelesen) return stand;
    return lesung.durchsicht.lesefehler ? Lesestand::unlesbar : Lesestand::gelesen;
}

Befund befundLesen(const std::string& pfad, const Lesung& lesung) {
    Befund befund;
    lesend(pfad, [&](const Lesefunktion& lesen) { befund = befundErheben(lesen, lesung); });
    return befund;
}

void lesefehlerMelden(Lesestand stand, const std::string& pfad, std::ostream& fehler) {
    const std::optional<VerweisInsLeere> verweis =
        stand == Lesestand::fehlt ? verweisInsLeere(pfad) : std::nullopt;
    if (verweis) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad) << "\" ist ein "
               << verweisText(*verweis) << ".\n";
    } else if (stand == Lesestand::fehlt) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" gibt es nicht; das Plug-in legt sie beim ersten Start an.\n";
    } else {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad) << "\" laesst sich nicht lesen\n";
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
               std::ostream& fehler) {
    for (const std::string& pfad : pfade) {
        Statistik statistik(zone);
        const std::size_t index = auswertungen.size();
        Auswertung auswertung;
        auswertung.pfad = pfad;
        const Lesestand stand = dateiLesen(
            pfad,
            [&](const Fahrt& fahrt) {
                statistik.aufnehmen(fahrt);
                if (jedeFahrt) jedeFahrt(index, fahrt);
            },
            auswertung.lesung);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, fehler);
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
