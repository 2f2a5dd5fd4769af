// Werte als JSON-Text fuer die Zeilen des Fahrtenbuchs. Rein, ohne Zustand, unabhaengig vom
// Gebietsschema: der Auftragsschluessel muss aus zurueckgelesenen Werten gleich herauskommen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

// Inhalt zwischen zwei Anfuehrungszeichen; die Anfuehrungszeichen schreibt der Aufrufer.
// UTF-8 wird weder geprueft noch repariert.
std::string maskieren(std::string_view text);

std::string ganzzahlText(std::int64_t wert);
std::string ganzzahlText(std::uint64_t wert);

// Feste Schreibweise mit genau einer Nachkommastelle, exakt gerundet (Haelfte zur geraden
// Ziffer). Nicht endliche oder zu lange Werte werden "0.0", damit die Zeile gueltiges JSON bleibt.
std::string kommazahlText(double wert);

// Der Leser nimmt nur wohlgeformtes UTF-8 an (wie der JSON-Parser es prueft); jedes Byte, das
// zu keiner wohlgeformten Folge gehoert, wird U+FFFD. Wohlgeformter Text bleibt Byte fuer Byte.
bool istWohlgeformtesUtf8(std::string_view text);
// Laenge der wohlgeformten Folge ab dem Byte an stelle, 0 wenn keine dort beginnt
// (Tabelle 3-7 des Unicode-Standards: keine ueberlangen Formen, keine Ersatzzeichen fuer
// UTF-16, nichts ueber U+10FFFF).
std::size_t utf8Folge(std::string_view text, std::size_t stelle);
std::string utf8Ersetzen(std::string_view text);

}  // namespace fuhrlog
