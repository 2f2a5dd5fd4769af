#include "plugin/tor.h"

#include "plugin/umgebung.h"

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

std::string protokollPfad(std::string_view dateiName) {
    std::string pfad;
    // Leer gesetzt gilt als gesetzt und wird so genommen.
    if (!umgebungsWert("USERPROFILE", pfad) && !umgebungsWert("HOME", pfad)) return {};
    const char trenner = pfadTrenner();
    pfad.append(1, trenner).append(".fuhrlog");
    pfad.append(1, trenner).append("spiel");
    pfad.append(1, trenner).append(dateiName).append(".jsonl");
    return pfad;
}

}  // namespace fuhrlog
