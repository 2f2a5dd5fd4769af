// Meldungen in das Log des Wirts.
#pragma once

#include <string_view>

#include "schnittstelle/scs.h"

namespace fuhrlog {

inline constexpr std::string_view kMeldungsPraefix = "fuhrlog: ";

// Eine Zeile mit "fuhrlog: " davor, in genau einem Aufruf der Log-Funktion. Ohne Log-Funktion
// geht die Meldung verloren; der Aufrufer merkt davon nichts.
void melden(scs::LogTyp stufe, std::string_view text) noexcept;

}  // namespace fuhrlog
