#include "protokoll/jsontext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace fuhrlog {

namespace {

void steuerzeichenAnhaengen(std::string& ziel, unsigned char byte) {
    static constexpr char ziffern[] = "0123456789abcdef";
    ziel += "\\u00";
    ziel += ziffern[byte >> 4];
    ziel += ziffern[byte & 0x0f];
}

template <typename Ganzzahl>
std::string alsDezimal(Ganzzahl wert) {
    char puffer[24];
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, ergebnis.ptr);
}

}  // namespace

std::string maskieren(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (const char zeichen : text) {
        const auto byte = static_cast<unsigned char>(zeichen);
        switch (byte) {
            case 0x09: ergebnis += "\\t"; break;
            case 0x0a: ergebnis += "\\n"; break;
            case 0x0d: ergebnis += "\\r"; break;
            case 0x22: ergebnis += "\\\""; break;
            case 0x5c: ergebnis += "\\\\"; break;
            default:
                if (byte < 0x20) {
                    steuerzeichenAnhaengen(ergebnis, byte);
                } else {
                    ergebnis += zeichen;
                }
        }
    }
    return ergebnis;
}

std::string ganzzahlText(std::int64_t wert) { return alsDezimal(wert); }

std::string ganzzahlText(std::uint64_t wert) { return alsDezimal(wert); }

std::string kommazahlText(double wert) {
    if (!std::isfinite(wert)) return "0.0";
    // to_chars rundet den exakten Binaerwert; printf der Windows-Laufzeit tut das nicht.
    char puffer[64];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 1);
    if (ergebnis.ec != std::errc{}) return "0.0";
    return std::string(puffer, ergebnis.ptr);
}

}  // namespace fuhrlog
