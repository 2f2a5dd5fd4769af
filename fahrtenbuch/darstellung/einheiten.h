// Einheiten der Anzeige: km und kg, wie das Fahrtenbuch sie haelt, oder Meilen und Pfund fuer ein
// Spiel, das diese zeigt. Umgerechnet wird nur beim Zeigen; Terminal und HTML teilen es.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fahrtenbuch/kern/ertraege.h"

namespace fuhrlog {

enum class Einheiten { metrisch, meilenUndPfund };

inline constexpr double kKmJeMeile = 1.609344;
inline constexpr double kKgJePfund = 0.45359237;

// Meilen und Pfund, wenn das Spiel sie zeigt (ablage/ablage.h) und metrisch nicht verlangt ist.
Einheiten einheitenFuer(std::string_view spiel, bool metrisch);

// "km" oder "mi", "kg" oder "lb".
std::string_view streckenEinheit(Einheiten einheiten);
std::string_view masseEinheit(Einheiten einheiten);

double streckeUmgerechnet(double km, Einheiten einheiten);
double masseUmgerechnet(double kg, Einheiten einheiten);

// Mit einer Nachkommastelle: "1.234,5"; streckeText mit Einheit: "1.234,5 mi".
std::string streckeZahl(double km, Einheiten einheiten);
std::string streckeText(double km, Einheiten einheiten);
// Ganz: "35.698 lb".
std::string masseText(std::int64_t kg, Einheiten einheiten);

// Erloes je Strecken-Einheit mit zwei Nachkommastellen, "27,03"; "-" ohne Strecke.
std::string satzZahl(const Satz& satz, Einheiten einheiten);
// "EUR/km", "USD/mi"; ohne bekannte Waehrung "je km".
std::string satzEinheit(Einheiten einheiten, std::string_view waehrung);
// satzZahl mit satzEinheit, "27,03 EUR/km"; "-" ohne Strecke.
std::string satzText(const Satz& satz, Einheiten einheiten, std::string_view waehrung);

}  // namespace fuhrlog
