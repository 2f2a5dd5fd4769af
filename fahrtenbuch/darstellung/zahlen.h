// Zahlen und Texte fuer Menschen: deutsche Schreibweise, unabhaengig vom Gebietsschema.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fahrtenbuch/kern/zeit.h"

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
// Eine Summe von Minuten: unter 100 Stunden wie dauerDeutsch, ab da "95 Tage 20 h" ohne die
// angefangene Stunde; "2.300 h 57 min" liest sich schlecht.
std::string gesamtdauerDeutsch(std::int64_t minuten);

// "1 Ablieferung", "2 Ablieferungen", "1.000 Ablieferungen".
std::string mitZahl(std::size_t anzahl, std::string_view einzahl, std::string_view mehrzahl);

// Die Waehrung des Spiels, nach der Tabelle der bekannten Spiele (ablage/ablage.h).
enum class Waehrung { unbekannt, euro, dollar };
Waehrung waehrungDesSpiels(std::string_view spiel);
// "EUR", "USD" oder leer; fuer das Terminal und die Tabelle.
std::string_view waehrungsKuerzel(Waehrung waehrung);
// "€", "$" oder leer; fuer den HTML-Bericht.
std::string_view waehrungsZeichen(Waehrung waehrung);
// Ganze Betraege ohne ",00" (das Plug-in schreibt nur ganze), sonst mit zwei Stellen; dahinter,
// wenn bekannt, durch ein Leerzeichen getrennt die Einheit.
std::string betragMitEinheit(std::int64_t cents, std::string_view einheit);

// Der Name des Spiels aus derselben Tabelle, oder leer.
std::string_view spielName(std::string_view spiel);

// "14.03.2026 09:15"
std::string datumZeitDeutsch(const Ortszeit& zeit);
// Ein Zeittext des Plug-ins in zone als datumZeitDeutsch; ein Text anderer Form bleibt, wie er ist.
std::string zeitDeutsch(std::string_view zeit, const Zeitzone& zone);
// Die Zone, in der die Zeiten zwischen erste und letzte stehen: "UTC" oder "UTC+1/UTC+2".
std::string zoneFuer(std::string_view erste, std::string_view letzte, const Zeitzone& zone);

// Wie die Zeiten eines Berichts zu lesen sind: "UTC" oder "Ortszeit, UTC+1/UTC+2".
std::string zonenBeschreibung(std::string_view erste, std::string_view letzte,
                              const Zeitzone& zone);

// Steuerzeichen als Escapes, damit ein Text aus dem Fahrtenbuch kein Terminal steuert; dieselbe
// Regel wie fuer das Log des Spiels.
std::string konsolenSicher(std::string_view text);

}  // namespace fuhrlog
