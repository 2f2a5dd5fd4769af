// Der Bericht als eine eigenstaendige HTML-Datei: Stil und Diagramme (SVG) stehen in ihr,
// nichts wird nachgeladen. Jeder Text aus einem Fahrtenbuch wird maskiert.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"

namespace fuhrlog {

struct BerichtsTeil {
    std::string pfad;
    const Lesung* lesung = nullptr;
    const Zusammenfassung* zusammenfassung = nullptr;
};

std::string htmlBericht(const std::vector<BerichtsTeil>& teile);

// Fuer Text und Attributwerte; Steuerzeichen ausser Tab und Zeilenvorschub werden U+FFFD.
std::string htmlMaskieren(std::string_view text);

struct Balken {
    std::string name;
    double wert = 0;
    std::string wertText;
};

// Ein Balkendiagramm als SVG; leer ohne Balken.
std::string balkenDiagramm(std::string_view titel, const std::vector<Balken>& balken);

}  // namespace fuhrlog
