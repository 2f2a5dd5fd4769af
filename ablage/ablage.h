// Wo das Fahrtenbuch eines Spiels liegt: Benutzerordner, Ordner der Fahrtenbuecher und
// Dateiname. Plug-in und fahrtenbuch fragen beide hier, damit sie dieselbe Datei meinen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuhrlog {

struct BekanntesSpiel {
    std::string_view spielId;    // wie das SDK das Spiel nennt
    std::string_view dateiName;  // Name der Fahrtenbuchdatei ohne Endung
    std::uint32_t mindestFassung;
    std::string_view name;      // fuer Menschen, in den Berichten
    std::string_view waehrung;  // ISO 4217: darin zahlt das Spiel den Erloes
    // Das Spiel zeigt Meilen und Pfund; das Fahrtenbuch haelt trotzdem km und kg.
    bool meilenUndPfund;
};

// In dieser Reihenfolge verglichen. Erst ab der Mindestfassung meldet das Spiel Ablieferung
// und Abbruch.
inline constexpr std::array<BekanntesSpiel, 2> bekannteSpiele{{
    {"eut2", "ets2", 0x1000e, "Euro Truck Simulator 2", "EUR", false},
    {"ats", "ats", 0x10001, "American Truck Simulator", "USD", true},
}};

// nullptr, wenn die Kennung (genau, mit Gross- und Kleinschreibung) keinem Spiel gehoert.
const BekanntesSpiel* spielSuchen(std::string_view spielId) noexcept;

// USERPROFILE, sonst HOME; leer gesetzt gilt als gesetzt. false, wenn keins gesetzt ist oder
// der Wert leer, relativ oder nicht genau als UTF-8 zu lesen ist.
bool benutzerOrdner(std::string& ordner);

// Ordner der Fahrtenbuecher unter dem Benutzerordner: <benutzer>/.fuhrlog/spiel.
std::string fahrtenbuchOrdner(std::string_view benutzer);

// Der HTML-Bericht, den fahrtenbuch ohne Befehl schreibt: <benutzer>/.fuhrlog/bericht.html.
std::string berichtsPfad(std::string_view benutzer);

// Voller Pfad des Fahrtenbuchs unter dem Benutzerordner; leer, wenn keiner gesetzt ist.
std::string protokollPfad(std::string_view dateiName);

}  // namespace fuhrlog
