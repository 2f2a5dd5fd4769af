// Balkendiagramme als SVG fuer den HTML-Bericht. Sie skalieren ueber ihre viewBox mit der Breite
// der Seite, auch auf einem Telefon.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuhrlog {

struct Balken {
    std::string name;
    double wert = 0;
    std::string wertText;
};

// Ein Balkendiagramm als SVG mit beschrifteten Teilstrichen; einheit steht hinter jeder
// Beschriftung der Achse. Leer ohne Balken.
std::string balkenDiagramm(std::string_view titel, const std::vector<Balken>& balken,
                           std::string_view einheit);

// Runde Teilstriche (1, 2, 2,5 oder 5 mal eine Zehnerpotenz), die tief und hoch einschliessen,
// drei bis sechs Stueck; die Null ist immer dabei.
std::vector<double> teilstriche(double tief, double hoch);

}  // namespace fuhrlog
