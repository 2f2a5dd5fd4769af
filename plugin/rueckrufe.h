// Die beiden Rueckrufe, die verbinden beim Wirt anmeldet. Sie binden die Erfassung an das eine
// Fahrtenbuch, die Spielkennung und das Log des Wirts; zum Wirt hin scheitern sie nie.
#pragma once

#include "schnittstelle/scs.h"

namespace fuhrlog {

// Ereignis 5: die Konfiguration "job" wird ein "auftrag", ausser es ist der zuletzt
// geschriebene.
void aufKonfiguration(scs::EreignisId ereignis, const void* info, void* kontext) noexcept;

// Ereignis 6: "job.delivered" wird "abgeliefert", "job.cancelled" wird "abgebrochen".
void aufSpielereignis(scs::EreignisId ereignis, const void* info, void* kontext) noexcept;

}  // namespace fuhrlog
