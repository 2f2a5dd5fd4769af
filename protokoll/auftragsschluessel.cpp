#include "protokoll/auftragsschluessel.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "protokoll/jsontext.h"

namespace fuhrlog {

std::string auftragsSchluesselBilden(std::string_view von, std::string_view nach,
                                     std::string_view ladung, std::int64_t masseKg,
                                     std::string_view karte) {
    constexpr char trenner = '\x1f';
    const std::string masse = ganzzahlText(masseKg);
    std::string schluessel;
    schluessel.reserve(von.size() + nach.size() + ladung.size() + masse.size() + karte.size() + 4);
    schluessel.append(von).append(1, trenner);
    schluessel.append(nach).append(1, trenner);
    schluessel.append(ladung).append(1, trenner);
    schluessel.append(masse).append(1, trenner);
    schluessel.append(karte);
    return schluessel;
}

std::int64_t masseAlsGanzzahl(const nlohmann::json& zahl) {
    constexpr auto kGroesste = std::numeric_limits<std::int64_t>::max();
    constexpr auto kKleinste = std::numeric_limits<std::int64_t>::min();
    if (zahl.is_number_unsigned()) {
        const auto wert = zahl.get<std::uint64_t>();
        return wert > static_cast<std::uint64_t>(kGroesste) ? kGroesste
                                                            : static_cast<std::int64_t>(wert);
    }
    if (zahl.is_number_integer()) return zahl.get<std::int64_t>();
    if (!zahl.is_number_float()) return 0;
    const double wert = zahl.get<double>();
    // 2^63 ist als double exakt; alles ab dort passt nicht mehr.
    if (!(wert == wert)) return 0;
    if (wert >= 9223372036854775808.0) return kGroesste;
    if (wert < -9223372036854775808.0) return kKleinste;
    return static_cast<std::int64_t>(wert);
}

}  // namespace fuhrlog
