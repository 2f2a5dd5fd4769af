#include <string>

#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

bool zeitraumFestlegen(Einstellungen& einstellungen, std::ostream& fehler) {
    std::string meldung;
    if (Zeitraum::lesen(einstellungen.von, einstellungen.bis, einstellungen.zone(),
                        einstellungen.zeitraum, meldung)) {
        return true;
    }
    fehler << "fahrtenbuch: " << konsolenSicher(meldung) << "\n";
    return false;
}

}  // namespace fuhrlog
