// Fahrtenbuch und Rueckrufe als ein Schritt: entweder ist das Fahrtenbuch offen und beide
// Rueckrufe sind angemeldet, oder nach einem Fehler keins von beiden.
#pragma once

#include <string>

#include "schnittstelle/scs.h"

namespace fuhrlog {

// Oeffnet das Fahrtenbuch und meldet aufKonfiguration (5) und aufSpielereignis (6) an. Bei
// false ist der Grund gemeldet und der eigene Schritt zurueckgenommen. Wirft nur, wenn das
// Oeffnen wirft (Speicher); das Fahrtenbuch ist dann geschlossen.
bool verbinden(const std::string& pfad, const scs::InitSatz& satz);

// Schliesst das Fahrtenbuch. Abgemeldet wird nichts: das tut der Wirt beim Beenden selbst.
void trennen() noexcept;

}  // namespace fuhrlog
