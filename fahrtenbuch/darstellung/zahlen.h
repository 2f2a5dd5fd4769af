// Zahlen und Texte fuer Menschen: deutsche Schreibweise, unabhaengig vom Gebietsschema.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

// 1234567 wird "1.234.567".
std::string ganzzahlDeutsch(std::int64_t wert);
std::string ganzzahlDeutsch(std::uint64_t wert);
// Mit Tausenderpunkten und Komma, fest auf stellen Nachkommastellen gerundet.
std::string kommazahlDeutsch(double wert, int stellen);
// Cents als Betrag mit zwei Nachkommastellen, ohne Umweg ueber double.
std::string betragDeutsch(std::int64_t cents);
// Minuten als "12 h 05 min".
std::string dauerDeutsch(std::int64_t minuten);

// Steuerzeichen als Escapes, damit ein Text aus dem Fahrtenbuch kein Terminal steuert; dieselbe
// Regel wie fuer das Log des Spiels.
std::string konsolenSicher(std::string_view text);

}  // namespace fuhrlog
