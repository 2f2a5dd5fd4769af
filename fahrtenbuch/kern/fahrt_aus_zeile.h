// Was beide Wege des Lesens teilen: die Fahrt eines Auftrags. Nur fuer fahrtenbuch/kern.
#pragma once

#include <cstddef>
#include <string_view>

#include "fahrtenbuch/kern/fahrten.h"

namespace fuhrlog {

// Wie eine neue Fahrt, aber die Texte behalten ihren Speicher.
void zuruecksetzen(Fahrt& fahrt, bool mitAuftrag);
// Die Fahrt eines "auftrag": Zeit, Texte (fehlt einer, bleibt er leer), Masse und Zeile.
void auftragUebernehmen(Fahrt& fahrt, const Zeilensicht& felder, std::string_view zeit,
                        std::size_t zeile);

}  // namespace fuhrlog
