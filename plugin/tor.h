// Welche Spiele und Fassungen das Plug-in annimmt; wohin es schreibt, sagt ablage/ablage.h.
#pragma once

#include <cstdint>
#include <string>

#include "ablage/ablage.h"

namespace fuhrlog {

// Nur Hauptfassung 1, und mindestens die Mindestfassung des Spiels.
bool fassungReicht(std::uint32_t fassung, std::uint32_t mindestFassung) noexcept;

// "1.14" fuer 0x1000e: beide Haelften dezimal ohne fuehrende Nullen.
std::string versionsText(std::uint32_t fassung);

}  // namespace fuhrlog
