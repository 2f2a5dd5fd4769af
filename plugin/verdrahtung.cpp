#include "plugin/verdrahtung.h"

#include "plugin/hostlog.h"
#include "plugin/rueckrufe.h"
#include "plugin/zustand.h"

namespace fuhrlog {

namespace {

bool oeffnen(const std::string& pfad) {
    std::string fehler;
    bool offen = false;
    try {
        offen = protokoll.oeffnen(pfad, fehler);
    } catch (...) {
        protokoll.schliessen();
        throw;
    }
    // Der Text des Fahrtenbuchs steht fuer sich; er nennt den Pfad selbst, wo es noetig ist.
    if (!offen) melden(scs::kLogFehler, fehler);
    return offen;
}

// Ein Wirt ohne Anmeldefunktion kann nichts anmelden: das zaehlt als gescheiterte Anmeldung.
// Wirft seine Funktion, ebenso: sonst bliebe das Fahrtenbuch offen und Ereignis 5 angemeldet,
// obwohl Init einen Fehler meldet.
bool anmelden(const scs::InitSatz& satz, scs::EreignisId ereignis,
              scs::EreignisRueckruf rueckruf) noexcept {
    try {
        return satz.anmelden != nullptr &&
               satz.anmelden(ereignis, rueckruf, nullptr) == scs::kErfolg;
    } catch (...) {
        return false;
    }
}

// Das Ergebnis zaehlt nicht, also auch keine Ausnahme: geschlossen wird danach in jedem Fall.
void abmelden(const scs::InitSatz& satz, scs::EreignisId ereignis) noexcept {
    try {
        if (satz.abmelden != nullptr) satz.abmelden(ereignis);
    } catch (...) {
    }
}

}  // namespace

bool verbinden(const std::string& pfad, const scs::InitSatz& satz) {
    if (!oeffnen(pfad)) return false;
    if (!anmelden(satz, scs::kEreignisKonfiguration, aufKonfiguration)) {
        melden(scs::kLogFehler, "Die Anmeldung fuer die Auftragsdaten schlug fehl.");
        protokoll.schliessen();
        return false;
    }
    if (!anmelden(satz, scs::kEreignisSpielgeschehen, aufSpielereignis)) {
        melden(scs::kLogFehler, "Die Anmeldung fuer Ablieferung und Abbruch schlug fehl.");
        abmelden(satz, scs::kEreignisKonfiguration);
        protokoll.schliessen();
        return false;
    }
    return true;
}

void trennen() noexcept {
    protokoll.schliessen();
}

}  // namespace fuhrlog
