#include <cstdio>
#include <memory>

#include "fahrtenbuch/befehle/ausgabeschutz.h"
#include "fahrtenbuch/befehle/ein_ausgabe.h"
#include "fahrtenbuch/befehle/einzelbefehle.h"
#include "fahrtenbuch/befehle/fahrtenband.h"
#include "fahrtenbuch/befehle/rueckgabe.h"
#include "fahrtenbuch/befehle/zeilenwerk.h"
#include "fahrtenbuch/befehle/zwischenablage.h"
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

// Nur lesen und Zeilen schreiben: die CSV braucht keine Statistik.
bool zeilenSammeln(const std::vector<std::string>& pfade, const Einstellungen& einstellungen,
                   Zwischenablage& ablage, std::vector<Auswertung>& auswertungen,
                   std::ostream& fehler) {
    Zeilenwerk werk(einstellungen.zone(), einstellungen.tabelle, ablage);
    Fahrtenband band(werk.arbeiten(Zeilenwerk::helferZahl()));
    const auto zeile = [&](const Fahrt& fahrt) {
        if (einstellungen.zeitraum.enthaelt(fahrt)) band.aufnehmen(fahrt);
    };
    for (const std::string& pfad : pfade) {
        Auswertung auswertung;
        auswertung.pfad = pfad;
        std::string grund;
        const Lesestand stand = dateiLesen(pfad, zeile, auswertung.lesung, grund);
        if (stand != Lesestand::gelesen) {
            lesefehlerMelden(stand, pfad, grund, fehler);
            return false;
        }
        auswertungen.push_back(std::move(auswertung));
    }
    band.beenden();
    return true;
}

bool inDateiSchreiben(const std::string& pfad, Zwischenablage& ablage, std::ostream& fehler) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> datei(zumSchreibenOeffnen(pfad), &std::fclose);
    bool geschrieben = datei != nullptr && ablage.ausgeben([&datei](std::string_view stueck) {
        return std::fwrite(stueck.data(), 1, stueck.size(), datei.get()) == stueck.size();
    });
    if (datei) geschrieben = std::fclose(datei.release()) == 0 && geschrieben;
    if (!geschrieben) {
        fehler << "fahrtenbuch: Datei \"" << konsolenSicher(pfad)
               << "\" laesst sich nicht schreiben.\n";
    }
    return geschrieben;
}

}  // namespace

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler) {
    std::vector<std::string> pfade;
    std::vector<Auswertung> auswertungen;
    Zwischenablage ablage;
    ablage.puffer() = einstellungen.tabelle ? tabellenKopf() : csvKopf();
    if (!quellenBestimmen(datei, pfade, fehler) ||
        !zeilenSammeln(pfade, einstellungen, ablage, auswertungen, fehler)) {
        return kNichtLesbar;
    }
    if (!teilweiseErlaubt(auswertungen, einstellungen.teilweise, fehler)) return kAbgelehnt;
    if (!ablage.heil()) {
        fehler << "fahrtenbuch: Die Zwischendatei fuer die CSV laesst sich nicht schreiben; keine "
                  "CSV geschrieben.\n";
        return kNichtGeschrieben;
    }
    if (ausgabe) {
        if (!ausgabeErlaubt(*ausgabe, pfade, fehler)) return kNichtLesbar;
        if (!inDateiSchreiben(*ausgabe, ablage, fehler)) return kNichtGeschrieben;
    } else if (!ablage.ausgeben([&aus](std::string_view stueck) {
                   return static_cast<bool>(
                       aus.write(stueck.data(), static_cast<std::streamsize>(stueck.size())));
               })) {
        // Schreibfehler der Standardausgabe meldet der Abschluss des Aufrufs; hier bleibt nur
        // ein Fehler beim Zuruecklesen der Zwischendatei.
        if (aus) {
            fehler << "fahrtenbuch: Die Zwischendatei fuer die CSV laesst sich nicht lesen.\n";
            return kNichtGeschrieben;
        }
    }
    return ablehnungenMelden(auswertungen, fehler, "CSV");
}

}  // namespace fuhrlog
