// Was ein Ereignis des Wirts im Fahrtenbuch ausloest. Die Erfassung kennt keinen prozessweiten
// Zustand: Fahrtenbuch, Spielkennung und der Weg fuer Meldungen kommen mit dem Ziel herein.
// Die Rueckrufe des Plug-ins (plugin/rueckrufe.h) binden sie an den Zustand des Prozesses.
#pragma once

#include <string_view>

#include "protokoll/protokoll.h"
#include "schnittstelle/scs.h"

namespace fuhrlog {

using Meldefunktion = void (*)(scs::LogTyp stufe, std::string_view text) noexcept;

struct Erfassungsziel {
    Protokoll& protokoll;
    // Wie "eut2/1.14"; geht als karte in jeden Auftrag und in seinen Schluessel.
    std::string_view spielKennung;
    // Ein Schreibfehler wird hierueber gemeldet, zum Wirt hin scheitert die Erfassung nie.
    Meldefunktion melden;
};

// Ereignis 5: die Konfiguration "job" wird ein "auftrag", ausser es ist der zuletzt
// geschriebene. Wirft nur, wenn Speicher fehlt; letzterAuftrag bleibt dann unveraendert.
void konfigurationErfassen(const scs::EreignisInfo* info, const Erfassungsziel& ziel);

// Ereignis 6: "job.delivered" wird "abgeliefert", "job.cancelled" wird "abgebrochen". Wirft
// nur, wenn Speicher fehlt.
void spielereignisErfassen(const scs::EreignisInfo* info, const Erfassungsziel& ziel);

}  // namespace fuhrlog
