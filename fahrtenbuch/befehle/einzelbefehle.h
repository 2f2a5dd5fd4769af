// Die Befehle von fahrtenbuch, je einer in seiner Datei (befehl_pruefen.cpp, befehl_bericht.cpp,
// befehl_csv.cpp, befehl_html.cpp, ohne_befehl.cpp); befehle.cpp liest die Befehlszeile und ruft
// einen davon. Jeder gibt zurueck, was rueckgabe.h nennt.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/arbeitsplatz.h"
#include "fahrtenbuch/befehle/einlesen.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// Was die Befehle ueber ihre Datei hinaus gemeinsam einstellen.
struct Einstellungen {
    bool utc = false;
    bool tabelle = false;
    bool teilweise = false;
    // km und kg auch fuer ein Spiel, das Meilen und Pfund zeigt.
    bool metrisch = false;

    const Zeitzone& zone() const {
        static const UtcZone utcZone;
        return utc ? static_cast<const Zeitzone&>(utcZone) : rechnerZeitzone();
    }
};

int pruefenBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler);

int berichtBefehl(const std::optional<std::string>& datei, const Einstellungen& einstellungen,
                  std::ostream& aus, std::ostream& fehler);

int csvBefehl(const std::optional<std::string>& datei, const std::optional<std::string>& ausgabe,
              const Einstellungen& einstellungen, std::ostream& aus, std::ostream& fehler);

int htmlBefehl(const std::optional<std::string>& datei, const std::string& ausgabe,
               const Einstellungen& einstellungen, std::ostream& fehler);

// Liest die Fahrtenbuecher und setzt daraus den HTML-Bericht zusammen; false, wenn eine Datei
// nicht lesbar ist (schon gemeldet). html und der Lauf ohne Befehl teilen es.
bool htmlErstellen(const std::vector<std::string>& pfade, const Zeitzone& zone,
                   std::vector<Auswertung>& auswertungen, std::string& html, std::ostream& fehler);

// Ohne Befehl, meist nach einem Doppelklick: der HTML-Bericht im Browser, das Fenster bleibt
// offen, bis jemand es gelesen hat. Ohne dateien ueber die ueblichen Fahrtenbuecher, sonst ueber
// diese (eine auf das Programm gezogene Datei).
int ohneBefehl(std::ostream& aus, std::ostream& fehler, Arbeitsplatz& arbeitsplatz,
               const std::vector<std::string>& dateien = {});

}  // namespace fuhrlog
