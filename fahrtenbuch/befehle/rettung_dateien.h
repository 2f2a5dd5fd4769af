// Die Dateischritte von fahrtenbuch retten, alle ueber die Naht der Plattform, damit ein Test an
// jedem Aufruf einen Fehler oder Absturz ausloesen kann. Reihenfolge: die Kopie des Originals,
// die eigenen Fahrtenbuecher weiterer Stroeme, zuletzt das Fahrtenbuch selbst; jede Datei
// entsteht unter einem Zwischennamen, wird festgeschrieben und in einem Schritt an ihren Platz
// gesetzt. Ein Absturz laesst am Pfad also das alte oder das neue Fahrtenbuch, nie keins und nie
// ein Gemisch, und eine Kopie nur ganz.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fahrtenbuch/darstellung/rettungsplan.h"
#include "fahrtenbuch/kern/rettung.h"
#include "protokoll/plattform.h"

namespace fuhrlog {

// Kopie "<pfad>.<UTC-Zeit>.vorher" und je weiterem Strom "<name>.<Kennung>.jsonl" neben dem
// Fahrtenbuch (name: der Dateiname ohne .jsonl); das Plug-in schreibt nie unter diesen Namen.
Rettungsorte rettungsorteBestimmen(const std::string& pfad, const Rettungsplan& plan,
                                   std::int64_t jetzt);

// Die ganze Datei ab Anfang.
bool alleBytesLesen(Plattform& plattform, std::FILE* datei, std::string& inhalt);

// sperre: der gesperrte Griff auf pfad; er ist danach geschlossen. false: fehler sagt, was
// scheiterte; das Fahrtenbuch ist dann unveraendert, und was dieser Lauf anlegte, ist wieder
// entfernt.
bool rettungAusfuehren(Plattform& plattform, Dateigriff& sperre, const std::string& pfad,
                       std::string_view original, const Rettungsplan& plan,
                       const Rettungsorte& orte, std::string& fehler);

}  // namespace fuhrlog
