#include "plugin/tor.h"

namespace fuhrlog {

const BekanntesSpiel* spielSuchen(std::string_view spielId) noexcept {
    for (const auto& spiel : bekannteSpiele) {
        if (spiel.spielId == spielId) return &spiel;
    }
    return nullptr;
}

bool fassungReicht(std::uint32_t fassung, std::uint32_t mindestFassung) noexcept {
    return (fassung >> 16) == 1 && fassung >= mindestFassung;
}

std::string versionsText(std::uint32_t fassung) {
    return std::to_string(fassung >> 16) + "." + std::to_string(fassung & 0xFFFFu);
}

}  // namespace fuhrlog
