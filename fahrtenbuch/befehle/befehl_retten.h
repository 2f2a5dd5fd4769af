// fahrtenbuch retten: der Weg zurueck von einem beschaedigten Fahrtenbuch. Zeigt den Plan und
// fuehrt ihn nur nach Bestaetigung aus, unter der Sperre des Schreibers, mit Kopie des Originals.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "protokoll/plattform.h"

namespace fuhrlog {

struct Rettungswahl {
    // Ohne Frage ausfuehren.
    bool ja = false;
    // Nur den Plan zeigen, nie fragen.
    bool probe = false;
};

// Rueckgabe 0: brauchbar oder gerettet; 1: nur der Plan (ohne Bestaetigung, --probe, abgelehnt)
// oder nicht zu retten; 2: nicht lesbar, nicht beschreibbar, das Spiel haelt die Datei, oder ein
// Dateischritt scheiterte (das Fahrtenbuch ist dann unveraendert). Gefragt wird nur, wenn
// terminal ist (die Standardeingabe ein Terminal); die Antwort kommt aus ein.
int rettenBefehl(const std::optional<std::string>& datei, const Rettungswahl& wahl,
                 std::ostream& aus, std::ostream& fehler, std::istream& ein, bool terminal,
                 Plattform& plattform, std::int64_t jetzt);

// Ob die Standardeingabe ein Terminal ist; eingabe_posix.cpp und eingabe_windows.cpp.
bool eingabeIstTerminal();

}  // namespace fuhrlog
