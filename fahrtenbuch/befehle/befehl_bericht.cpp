#include <algorithm>

#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/text.h"

namespace fuhrlog {

int berichtBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    const Zeitzone& zone = einstellungen.zone();
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !auswerten(pfade, zone, auswertungen, {}, fehler, einstellungen.zeitraum)) {
        return kNichtLesbar;
    }
    // Die Zahlen der Datei stehen im Bericht weiter fuer die ganze Datei; die Zeile sagt, wofuer
    // die Auftraege und Summen gelten.
    const std::string zeitraum = zeitraumSatz(einstellungen);
    if (!zeitraum.empty()) aus << zeitraum << "\n\n";
    for (std::size_t i = 0; i < auswertungen.size(); ++i) {
        if (i > 0) aus << "\n";
        const Auswertung& a = auswertungen[i];
        aus << berichtText(a.pfad, a.lesung, a.zusammenfassung, zone, einstellungen.metrisch);
    }
    int ergebnis = kBrauchbar;
    for (const Auswertung& a : auswertungen) ergebnis = std::max(ergebnis, stufe(a.lesung));
    return ergebnis;
}

}  // namespace fuhrlog
