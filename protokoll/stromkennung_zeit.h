// Stromkennung ("sid") und Zeittext ("zeit") der Zeilen.
#pragma once

#include <cstdint>
#include <string>

namespace fuhrlog {

class Plattform;

// 16 Kleinbuchstaben-Hexziffern aus zwei Ziehungen, a die obere Haelfte.
std::string stromkennungAus(std::uint32_t a, std::uint32_t b);

// false, wenn die Zufallsquelle versagt; kennung bleibt dann unberuehrt.
bool neueStromkennung(Plattform& plattform, std::string& kennung);

// UTC als "JJJJ-MM-TTThh:mm:ssZ", proleptisch gregorianisch. Ausserhalb von
// 1969-12-31T12:00:00Z bis 3001-01-19T21:59:59Z gilt "1970-01-01T00:00:00Z".
std::string zeitText(std::int64_t sekunden);

// Die Systemzeit, wie sie in eine Zeile geht: jenseits von 3001-01-19T07:59:59Z liefert die
// Windows-Laufzeit -1, und so gilt es auf jeder Plattform.
std::int64_t systemzeitBegrenzen(std::int64_t sekunden);

}  // namespace fuhrlog
