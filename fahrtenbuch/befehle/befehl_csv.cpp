#include <cstdio>
#include <deque>
#include <memory>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/zeilenwerk.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

namespace {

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

// Die Zeilen aller Dateien nacheinander an schreiben; false, wenn eine Datei sich nicht mehr
// lesen liess (schon gemeldet). geschrieben: ob schreiben immer gelang.
bool zeilenSchreiben(const std::deque<Quelle>& quellen, const std::vector<std::string>& pfade,
                     const Einstellungen& einstellungen, const Schreibziel& schreiben,
                     bool& geschrieben, std::ostream& fehler) {
    geschrieben = schreiben(einstellungen.tabelle ? tabellenKopf() : csvKopf());
    Zeilenwerk werk(einstellungen.zone(), einstellungen.tabelle, schreiben);
    for (std::size_t i = 0; i < quellen.size() && geschrieben; ++i) {
        std::string grund;
        const Lesestand stand = quellen[i].fahrtenLesen(einstellungen.zeitraum, werk, grund);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfade[i], grund, fehler);
            return false;
        }
        geschrieben = werk.heil();
    }
    return true;
}

// In die Datei pfad: kNichtGeschrieben, wenn sie sich nicht schreiben liess.
int inDateiSchreiben(const std::string& pfad, const std::deque<Quelle>& quellen,
                     const std::vector<std::string>& pfade, const Einstellungen& einstellungen,
                     std::ostream& fehler) {
    // Auf jedem Weg gekuerzt: sonst bliebe hinter den neuen Zeilen der Rest einer alten CSV.
    std::unique_ptr<std::FILE, bool (*)(std::FILE*)> datei(zumSchreibenOeffnen(pfad),
                                                           &ausgabeAbschliessen);
    bool geschrieben = datei != nullptr;
    if (geschrieben) {
        const Schreibziel schreiben = [&datei](std::string_view stueck) {
            return std::fwrite(stueck.data(), 1, stueck.size(), datei.get()) == stueck.size();
        };
        if (!zeilenSchreiben(quellen, pfade, einstellungen, schreiben, geschrieben, fehler)) {
            datei.reset();
            fehler << "fahrtenbuch: Die CSV \"" << konsolenSicher(pfad)
                   << "\" ist unvollstaendig.\n";
            return kNichtLesbar;
        }
        geschrieben = ausgabeAbschliessen(datei.release()) && geschrieben;
    }
    if (geschrieben) return kBrauchbar;
    fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
           << "\" laesst sich nicht schreiben.\n";
    return kNichtGeschrieben;
}

}  // namespace

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    std::deque<Quelle> quellen;
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !alleKoepfeLesen(pfade, quellen, auswertungen, fehler)) {
        return kNichtLesbar;
    }
    if (!teilweiseErlaubt(auswertungen, einstellungen.teilweise, fehler)) return kAbgelehnt;
    if (ausgabe) {
        if (!ausgabeErlaubt(*ausgabe, pfade, fehler)) return kNichtLesbar;
        const int ergebnis = inDateiSchreiben(*ausgabe, quellen, pfade, einstellungen, fehler);
        if (ergebnis != kBrauchbar) return ergebnis;
    } else {
        // Schreibfehler der Standardausgabe meldet der Abschluss des Aufrufs.
        const Schreibziel schreiben = [&aus](std::string_view stueck) {
            return static_cast<bool>(
                aus.write(stueck.data(), static_cast<std::streamsize>(stueck.size())));
        };
        bool geschrieben = true;
        if (!zeilenSchreiben(quellen, pfade, einstellungen, schreiben, geschrieben, fehler))
            return kNichtLesbar;
    }
    return ablehnungenMelden(auswertungen, fehler, "CSV");
}

}  // namespace fuhrlog
