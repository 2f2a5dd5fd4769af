// Der Bericht als eine eigenstaendige HTML-Datei: Stil und Diagramme (SVG) stehen in ihr,
// nichts wird nachgeladen. Jeder Text aus einem Fahrtenbuch wird maskiert. Umlaute stehen als
// Umlaute da; nur die Meldungen des Plug-ins sind woertlich zitiert, wie im Spiel-Log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// So viele Fahrten listet der Bericht je Fahrtenbuch hoechstens, die neuesten zuerst.
inline constexpr std::size_t kFahrtenImBericht = 2000;

struct BerichtsTeil {
    std::string pfad;
    const Lesung* lesung = nullptr;
    const Zusammenfassung* zusammenfassung = nullptr;
    // Die neuesten Fahrten zuerst; fahrtenGesamt zaehlt alle der Datei.
    const std::vector<Fahrt>* fahrten = nullptr;
    std::size_t fahrtenGesamt = 0;
};

std::string htmlBericht(const std::vector<BerichtsTeil>& teile, const Zeitzone& zone);

// Fuer Text und Attributwerte; Steuerzeichen ausser Tab und Zeilenvorschub werden U+FFFD.
std::string htmlMaskieren(std::string_view text);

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
