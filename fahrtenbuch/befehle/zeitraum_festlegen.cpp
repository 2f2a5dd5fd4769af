/*
 * Parses the configured bounds into einstellungen.zeitraum and describes the result in a sentence;
 * zeitraumSatz reads what zeitraumFestlegen stored, so parsing has to come first.
 */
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

std::string zeitraumSatz(const Einstellungen& einstellungen) {
    // Without a bound the sentence is empty, which callers can use to omit it.
    if (!einstellungen.zeitraum.begrenzt()) return {};
    return "Zeitraum: " + einstellungen.zeitraum.beschreibung() +
           (einstellungen.utc ? " (UTC)" : " (Ortszeit)") +
           ", Fahrten nach ihrem Abschluss, offene nach ihrer Annahme";
}

}  // namespace fuhrlog
