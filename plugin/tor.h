// Welche Spiele und Fassungen das Plug-in annimmt, und wohin es fuer sie schreibt.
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
};

// In dieser Reihenfolge verglichen. Erst ab der Mindestfassung meldet das Spiel Ablieferung
// und Abbruch.
inline constexpr std::array<BekanntesSpiel, 2> bekannteSpiele{{
    {"eut2", "ets2", 0x1000e},
    {"ats", "ats", 0x10001},
}};

// nullptr, wenn die Kennung (genau, mit Gross- und Kleinschreibung) keinem Spiel gehoert.
const BekanntesSpiel* spielSuchen(std::string_view spielId) noexcept;

// Nur Hauptfassung 1, und mindestens die Mindestfassung des Spiels.
bool fassungReicht(std::uint32_t fassung, std::uint32_t mindestFassung) noexcept;

// "1.14" fuer 0x1000e: beide Haelften dezimal ohne fuehrende Nullen.
std::string versionsText(std::uint32_t fassung);

// Voller Pfad des Fahrtenbuchs unter USERPROFILE, sonst HOME; leer, wenn keins gesetzt ist.
std::string protokollPfad(std::string_view dateiName);

}  // namespace fuhrlog
