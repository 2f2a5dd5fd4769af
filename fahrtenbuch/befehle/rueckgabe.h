// Die Rueckgaben von fahrtenbuch an einer Stelle, damit Befehle und Hilfe dasselbe sagen.
#pragma once

namespace fuhrlog {

inline constexpr int kBrauchbar = 0;
inline constexpr int kAbgelehnt = 1;
inline constexpr int kNichtLesbar = 2;
// Die Ausgabe (Standardausgabe oder -o) liess sich nicht vollstaendig schreiben.
inline constexpr int kNichtGeschrieben = 3;

inline constexpr const char* kRueckgabe =
    "Rueckgabe: 0 brauchbar, 1 vom Plug-in abgelehnt (Bericht nur bis zur ersten "
    "unbrauchbaren Zeile), 2 nicht lesbar, nichts gefunden oder falscher Aufruf, 3 Ausgabe nicht "
    "geschrieben.";

}  // namespace fuhrlog
