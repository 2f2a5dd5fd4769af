/*
 * Judges one named Fahrtenbuch, or each of the usual ones when no path is given, and returns the
 * worst result found. Every path goes through dateiLesen, whose Lesestand decides between a note
 * on a missing file, an error message and a full verdict. Verdicts go to aus, read errors to
 * fehler, and one bad file does not stop the next.
 */
#include <algorithm>

#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/uebliche_orte.h"
#include "fahrtenbuch/befehle/verweis_ins_leere.h"
#include "fahrtenbuch/darstellung/text.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

int pruefenBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    if (datei) {
        pfade.push_back(*datei);
    } else {
        pfade = ueblicheFahrtenbuecher();
        if (pfade.empty()) {
            fehler << "fahrtenbuch: Das Benutzerverzeichnis liess sich nicht bestimmen.\n";
            return kNichtLesbar;
        }
    }
    int ergebnis = kBrauchbar;
    bool gefunden = false;
    for (std::size_t i = 0; i < pfade.size(); ++i) {
        if (i > 0) aus << "\n";
        Lesung lesung;
        std::string grund;
        const Lesestand stand = dateiLesen(pfade[i], lesung, grund);
        // Only a usual place may be empty without counting as an error; a missing file that the
        // user named goes on to the error branch below.
        if (stand == Lesestand::fehlt && !datei) {
            aus << "Fahrtenbuch \"" << konsolenSicher(pfade[i]) << "\"\n  ";
            const std::optional<VerweisInsLeere> verweis = verweisInsLeere(pfade[i]);
            aus << (verweis ? verweisText(*verweis)
                            : "nicht vorhanden; das Plug-in legt es beim ersten Start an")
                << "\n";
            continue;
        }
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfade[i], grund, fehler);
            ergebnis = kNichtLesbar;
            gefunden = true;
            continue;
        }
        gefunden = true;
        const Befund befund = lesung.brauchbar ? Befund{} : befundLesen(pfade[i], lesung);
        aus << pruefungText(pfade[i], lesung, befund, einstellungen.zone());
        ergebnis = std::max(ergebnis, stufe(lesung));
    }
    // Two missing usual files give kNichtLesbar, while one missing and one readable file give the
    // level of the readable one.
    return gefunden ? ergebnis : kNichtLesbar;
}

}  // namespace fuhrlog
