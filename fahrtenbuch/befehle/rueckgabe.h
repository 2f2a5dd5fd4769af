// Die Rueckgaben von fahrtenbuch an einer Stelle, damit Befehle und Hilfe dasselbe sagen.
#pragma once

namespace fuhrlog {

inline constexpr int kBrauchbar = 0;
inline constexpr int kAbgelehnt = 1;
inline constexpr int kNichtLesbar = 2;

inline constexpr const char* kRueckgabe =
    "Rueckgabe: 0 brauchbar, 1 vom Plug-in abgelehnt (Bericht nur bis zur ersten "
    "unbrauchbaren Zeile), 2 nicht lesbar, nichts gefunden oder falscher Aufruf.";

}  // namespace fuhrlog
