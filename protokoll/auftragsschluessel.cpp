/*
 * Joins the five parts of an order into one string, so that orders can be compared by a single
 * key.
 */
#include "protokoll/auftragsschluessel.h"

#include "protokoll/jsontext.h"

namespace fuhrlog {

std::string auftragsSchluesselBilden(std::string_view von, std::string_view nach,
                                     std::string_view ladung, std::int64_t masseKg,
                                     std::string_view karte) {
    // Without a separator, "ab" and "c" would run together just like "a" and "bc".
    constexpr char trenner = '\x1f';
    const std::string masse = ganzzahlText(masseKg);
    std::string schluessel;
    // The 4 counts the separators.
    schluessel.reserve(von.size() + nach.size() + ladung.size() + masse.size() + karte.size() + 4);
    schluessel.append(von).append(1, trenner);
    schluessel.append(nach).append(1, trenner);
    schluessel.append(ladung).append(1, trenner);
    schluessel.append(masse).append(1, trenner);
    schluessel.append(karte);
    return schluessel;
}

}  // namespace fuhrlog
