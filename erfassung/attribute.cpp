/*
 * Finds an attribute by name in the host's list and turns it into text or a number. textAttribut
 * and zahlAttribut both go through suchen, check the type tag and only then let lesen copy the
 * bytes as that type. rundeKaufmaennisch stands apart and turns such doubles into whole numbers.
 */
#include "erfassung/attribute.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fuhrlog {

namespace {

// Erster skalarer Eintrag des Namens; ein Feldelement gleichen Namens wird uebergangen.
const scs::BenannterWert* suchen(const scs::BenannterWert* liste, const char* name) noexcept {
    if (liste == nullptr) return nullptr;
    // The list carries no length; an entry with a null name ends it.
    for (const scs::BenannterWert* eintrag = liste; eintrag->name != nullptr; ++eintrag) {
        if (eintrag->index == scs::kKeinIndex && std::strcmp(eintrag->name, name) == 0) {
            return eintrag;
        }
    }
    return nullptr;
}

// Die Bytes des Werts so, wie der Wirt sie abgelegt hat, ohne ueber die Union zu lesen.
template <typename T>
T lesen(const scs::Wert& wert) noexcept {
    T ergebnis;
    // Copies sizeof(T) bytes from the start of the value, so T must match the type tag the caller
    // has checked.
    std::memcpy(&ergebnis, &wert.daten, sizeof ergebnis);
    return ergebnis;
}

}  // namespace

std::string textAttribut(const scs::BenannterWert* liste, const char* name) {
    const scs::BenannterWert* eintrag = suchen(liste, name);
    if (eintrag == nullptr || eintrag->wert.typ != scs::kTypText) return {};
    const char* text = lesen<const char*>(eintrag->wert);
    // Building a std::string from a null pointer is undefined, hence the check. The result is a
    // copy and does not depend on the host's memory.
    return text != nullptr ? std::string(text) : std::string();
}

double zahlAttribut(const scs::BenannterWert* liste, const char* name) noexcept {
    const scs::BenannterWert* eintrag = suchen(liste, name);
    if (eintrag == nullptr) return 0.0;
    const scs::Wert& wert = eintrag->wert;
    switch (wert.typ) {
        case scs::kTypBool:
            return lesen<std::uint8_t>(wert) != 0 ? 1.0 : 0.0;
        case scs::kTypS32:
            return lesen<std::int32_t>(wert);
        case scs::kTypU32:
            return lesen<std::uint32_t>(wert);
        case scs::kTypU64:
            return static_cast<double>(lesen<std::uint64_t>(wert));
        case scs::kTypFloat:
            return lesen<float>(wert);
        case scs::kTypDouble:
            return lesen<double>(wert);
        case scs::kTypS64:
            return static_cast<double>(lesen<std::int64_t>(wert));
        default:
            return 0.0;
    }
}

std::int64_t rundeKaufmaennisch(double x) noexcept {
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(x)) return 0;
    // 2.5 becomes 3.0 and then 3; -2.5 becomes -3.0 and then -3.
    const double verschoben = x < 0.0 ? x - 0.5 : x + 0.5;
    // 2^63 ist als double exakt; darunter ist das Abschneiden auf int64 definiert.
    constexpr double grenze = 9223372036854775808.0;
    // Uses >= because 2^63 itself no longer fits, while -2^63 does, so the lower check uses a
    // plain <.
    if (verschoben >= grenze) return std::numeric_limits<std::int64_t>::max();
    if (verschoben < -grenze) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(verschoben);
}

}  // namespace fuhrlog
