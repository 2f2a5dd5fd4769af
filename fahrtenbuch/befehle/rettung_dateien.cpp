#include "fahrtenbuch/befehle/rettung_dateien.h"

#include <vector>

#include "fahrtenbuch/befehle/einlesen.h"
#include "protokoll/durchsicht.h"
#include "protokoll/pfad.h"
#include "protokoll/stromkennung_zeit.h"

namespace fuhrlog {

namespace {

// 2026-03-14T08:15:30Z wird 20260314T081530Z: ohne Doppelpunkt, den Windows in Namen nicht nimmt.
std::string zeitImNamen(std::int64_t jetzt) {
    std::string zeit;
    for (const char c : zeitText(jetzt)) {
        if (c != '-' && c != ':') zeit += c;
    }
    return zeit;
}

// Eine Kennung, die als Name nicht taugt, wird durchgezaehlt.
std::string kennungImNamen(const std::string& kennung, std::size_t nummer) {
    return kennungTaugtAlsName(kennung) ? kennung : "strom" + std::to_string(nummer);
}

std::string ordnerVon(const std::string& pfad) {
    const std::string ordner = ordnerTeil(pfad);
    return ordner.empty() ? "." : ordner;
}

class Schritte {
  public:
    Schritte(Plattform& plattform, std::string& fehler) : p_(plattform), fehler_(fehler) {}

    // Schreibt inhalt unter zwischen und macht es fest; bei einem Fehler ist zwischen wieder fort.
    bool zwischendateiSchreiben(const std::string& zwischen, std::string_view inhalt) {
        std::error_code code;
        // Ein Rest eines abgestuerzten frueheren Laufs.
        if (p_.gibtEs(zwischen)) p_.entfernen(zwischen, code);
        std::FILE* datei = nullptr;
        if (!p_.neueDatei(zwischen, datei, code)) {
            return scheitern("Die Datei \"" + zwischen +
                             "\" laesst sich nicht anlegen: " + p_.systemText(code));
        }
        Dateigriff griff(p_, datei);
        const bool fest = p_.schreiben(datei, inhalt.data(), inhalt.size()) == inhalt.size() &&
                          p_.leeren(datei) && p_.festschreiben(datei);
        griff.schliessen();
        if (fest) return true;
        p_.entfernen(zwischen, code);
        return scheitern("Die Datei \"" + zwischen +
                         "\" laesst sich nicht vollstaendig schreiben (Datentraeger voll?)");
    }

    // eingesetzt: ziel ist ersetzt, auch wenn danach das Festschreiben des Ordners scheitert.
    bool einsetzen(const std::string& zwischen, const std::string& ziel, bool& eingesetzt) {
        std::error_code code;
        eingesetzt = p_.umbenennen(zwischen, ziel, code);
        if (!eingesetzt) {
            const std::string text = p_.systemText(code);
            p_.entfernen(zwischen, code);
            return scheitern("\"" + zwischen + "\" laesst sich nicht nach \"" + ziel +
                             "\" umbenennen: " + text);
        }
        if (!p_.ordnerFestschreiben(ordnerVon(ziel))) {
            return scheitern("Der Ordner \"" + ordnerVon(ziel) +
                             "\" laesst sich nicht festschreiben");
        }
        return true;
    }

    // Eine neue Datei, ganz oder gar nicht.
    bool neueDateiSchreiben(const std::string& ziel, std::string_view inhalt) {
        const std::string zwischen = ziel + ".entsteht";
        if (!zwischendateiSchreiben(zwischen, inhalt)) return false;
        bool eingesetzt = false;
        const bool gelungen = einsetzen(zwischen, ziel, eingesetzt);
        if (eingesetzt) angelegt_.push_back(ziel);
        return gelungen;
    }

    // Ersetzt nie eine andere Datei: was ein abgebrochener frueherer Lauf mit denselben Bytes
    // hinterliess, bleibt; unter dem Namen der Kopie kann aber auch das Original einer frueheren
    // Rettung in derselben Sekunde liegen.
    bool neuOderGleichSchreiben(const std::string& ziel, std::string_view inhalt) {
        if (!p_.gibtEs(ziel)) return neueDateiSchreiben(ziel, inhalt);
        std::FILE* datei = nullptr;
        std::error_code code;
        std::string vorhanden;
        if (p_.journalOeffnen(ziel, Zugriff::lesen, datei, code) == Oeffnung::geoeffnet) {
            const Dateigriff griff(p_, datei);
            if (alleBytesLesen(p_, datei, vorhanden) && vorhanden == inhalt) return true;
        }
        return scheitern("Am Ort \"" + ziel + "\" liegt schon eine andere Datei");
    }

    // Was dieser Lauf neu angelegt hat, wieder fort: ein gescheitertes Retten aendert nichts.
    void aufraeumen() {
        std::error_code code;
        for (const std::string& pfad : angelegt_) p_.entfernen(pfad, code);
        angelegt_.clear();
    }

  private:
    bool scheitern(std::string text) {
        fehler_ = std::move(text);
        return false;
    }

    Plattform& p_;
    std::string& fehler_;
    std::vector<std::string> angelegt_;
};

}  // namespace

Rettungsorte rettungsorteBestimmen(const std::string& pfad, const Rettungsplan& plan,
                                   std::int64_t jetzt) {
    Rettungsorte orte;
    orte.kopie = pfad + "." + zeitImNamen(jetzt) + ".vorher";
    for (std::size_t i = 0; i < plan.weitere.size(); ++i) {
        orte.stroeme.push_back(stromPfad(pfad, kennungImNamen(plan.weitere[i].kennung, i + 2)));
    }
    return orte;
}

bool alleBytesLesen(Plattform& plattform, std::FILE* datei, std::string& inhalt) {
    inhalt.clear();
    std::string stueck(kStueckGroesse, '\0');
    for (;;) {
        std::size_t gelesen = 0;
        if (!plattform.lesen(datei, inhalt.size(), stueck.data(), stueck.size(), gelesen))
            return false;
        if (gelesen == 0) return true;
        inhalt.append(stueck, 0, gelesen);
    }
}

bool rettungAusfuehren(Plattform& plattform, Dateigriff& sperre, const std::string& pfad,
                       std::string_view original, const Rettungsplan& plan,
                       const Rettungsorte& orte, std::string& fehler) {
    Schritte schritte(plattform, fehler);
    bool gelungen = schritte.neuOderGleichSchreiben(orte.kopie, original);
    for (std::size_t i = 0; gelungen && i < plan.weitere.size(); ++i) {
        gelungen = schritte.neuOderGleichSchreiben(orte.stroeme[i], plan.weitere[i].inhalt);
    }
    const std::string zwischen = pfad + ".entsteht";
    gelungen = gelungen && schritte.zwischendateiSchreiben(zwischen, plan.amPfad.inhalt);
    // Unter Windows haelt der eigene Griff die Datei gegen das Ersetzen; ein Spiel, das in der
    // Luecke startet, haelt sie ebenso, und das Umbenennen scheitert, ohne etwas zu aendern.
    if (!plattform.offeneDateiErsetzbar()) sperre.schliessen();
    bool ersetzt = false;
    gelungen = gelungen && schritte.einsetzen(zwischen, pfad, ersetzt);
    sperre.schliessen();
    if (ersetzt && !gelungen) {
        fehler +=
            ". Das Fahrtenbuch ist schon ersetzt, das Original liegt in \"" + orte.kopie + "\".";
    } else if (!gelungen) {
        schritte.aufraeumen();
        fehler += ". Das Fahrtenbuch ist unveraendert.";
    }
    return gelungen;
}

}  // namespace fuhrlog
