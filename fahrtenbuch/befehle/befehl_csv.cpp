#include <ctime>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

// Die Zone aller Zeiten der gelesenen Dateien, fuer die Titel der Tabelle.
std::string zoneAllerZeiten(const std::vector<Auswertung>& auswertungen, const Zeitzone& zone) {
    std::string erste, letzte;
    for (const Auswertung& a : auswertungen) {
        if (a.lesung.ersteZeit.empty()) continue;
        if (erste.empty() || a.lesung.ersteZeit < erste) erste = a.lesung.ersteZeit;
        if (letzte.empty() || a.lesung.letzteZeit > letzte) letzte = a.lesung.letzteZeit;
    }
    // Ohne eine Zeit in den Dateien gilt der Versatz von jetzt.
    return erste.empty() ? zonenName({zone.zerlegen(std::time(nullptr)).versatzMinuten})
                         : zoneFuer(erste, letzte, zone);
}

// Eine abgelehnte Datei gaebe eine CSV, die vollstaendig aussieht, aber an der kaputten Zeile
// endet: sie entsteht nur, wenn der Aufruf es ausdruecklich verlangt.
bool teilweiseErlaubt(const std::vector<Auswertung>& auswertungen, bool teilweise,
                      std::ostream& fehler) {
    bool abgelehnt = false;
    for (const Auswertung& a : auswertungen) abgelehnt = abgelehnt || !a.lesung.brauchbar;
    if (!abgelehnt || teilweise) return true;
    ablehnungenMelden(auswertungen, fehler, "CSV");
    fehler << "fahrtenbuch: Keine CSV geschrieben. Mit --teilweise entsteht sie aus den "
              "Datensaetzen vor der unbrauchbaren Zeile.\n";
    return false;
}

}  // namespace

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    const Zeitzone& zone = einstellungen.zone();
    std::string zeilen;
    const auto zeile = [&](std::size_t, const Fahrt& fahrt) {
        if (einstellungen.tabelle) {
            tabellenZeileAnhaengen(zeilen, fahrt, zone);
        } else {
            csvZeileAnhaengen(zeilen, fahrt);
        }
    };
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !auswerten(pfade, zone, auswertungen, zeile, fehler)) {
        return kNichtLesbar;
    }
    if (!teilweiseErlaubt(auswertungen, einstellungen.teilweise, fehler)) return kAbgelehnt;
    const std::string csv =
        (einstellungen.tabelle ? tabellenKopf(zoneAllerZeiten(auswertungen, zone)) : csvKopf()) +
        zeilen;
    if (ausgabe) {
        if (!ausgabeErlaubt(*ausgabe, pfade, fehler)) return kNichtLesbar;
        if (!ausgabeSchreiben(*ausgabe, csv, fehler)) return kNichtGeschrieben;
    } else {
        aus << csv;
    }
    return ablehnungenMelden(auswertungen, fehler, "CSV");
}

}  // namespace fuhrlog
