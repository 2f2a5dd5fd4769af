// Die Teile des Textberichts ueber Geld und Strecken: Jahre, eintraeglichste Strecken und
// Ladungen, bestbezahlte und laengste Auftraege. Fuer 80 Spalten gesetzt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/kern/statistik.h"
#include "fahrtenbuch/kern/zeit.h"

namespace fuhrlog {

// waehrung: "EUR", "USD" oder leer.
void jahreAnhaengen(std::string& text, const std::vector<Monatszeile>& jahre, Einheiten einheiten,
                    std::string_view waehrung);

void ertraegeAnhaengen(std::string& text, std::string_view titel,
                       const std::vector<Ertragszeile>& zeilen, Einheiten einheiten,
                       std::string_view waehrung);

// Jede Fahrt in zwei Zeilen: Strecke und Ladung, darunter zuerst der Wert, nach dem die Liste
// geordnet ist (streckeZuerst), dann der andere und der Zeitpunkt der Ablieferung in zone.
void spitzenAnhaengen(std::string& text, std::string_view titel, const std::vector<Fahrt>& fahrten,
                      bool streckeZuerst, Einheiten einheiten, std::string_view waehrung,
                      const Zeitzone& zone);

}  // namespace fuhrlog
