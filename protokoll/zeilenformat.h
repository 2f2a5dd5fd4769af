// Was jede Zeile des Fahrtenbuchs gemeinsam hat.
#pragma once

#include <cstdint>
#include <string_view>

namespace fuhrlog {

// "v" jeder Zeile; ein Leser nimmt nur diese Fassung an.
inline constexpr std::uint64_t formatFassung = 1;

inline constexpr std::string_view artAuftrag = "auftrag";
inline constexpr std::string_view artAbgeliefert = "abgeliefert";
inline constexpr std::string_view artAbgebrochen = "abgebrochen";

}  // namespace fuhrlog
