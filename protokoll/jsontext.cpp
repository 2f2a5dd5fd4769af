/*
 * Turns strings and numbers into JSON text and checks or repairs UTF-8. utf8Folge alone decides
 * what is well-formed; the check and the replacement both walk the text by the length it returns.
 * Escaping goes byte by byte and copies bytes from 0x80 up as they are, so ill-formed input passes
 * through it unchanged.
 */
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
    // The longest value, the smallest int64_t, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char puffer[24];
    const auto ergebnis = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, ergebnis.ptr);
}

}  // namespace

std::size_t utf8Folge(std::string_view text, std::size_t stelle) {
    const auto byte = [&](std::size_t i) {
        // Past the end this yields 0, which fails every range below, so a sequence cut off by the
        // end of the text gives 0.
        return stelle + i < text.size() ? static_cast<unsigned char>(text[stelle + i]) : 0u;
    };
    const auto folge = [&](std::size_t i, unsigned von, unsigned bis) {
        return byte(i) >= von && byte(i) <= bis;
    };
    // stelle must lie inside the text: past its end the 0 read here would pass as a one-byte
    // character.
    const unsigned erstes = byte(0);
    if (erstes < 0x80) return 1;
    if (erstes >= 0xc2 && erstes <= 0xdf) return folge(1, 0x80, 0xbf) ? 2 : 0;
    if (erstes >= 0xe0 && erstes <= 0xef) {
        const unsigned von = erstes == 0xe0 ? 0xa0 : 0x80;
        // ed a0 80 would decode to U+D800, a UTF-16 surrogate, so after ed the second byte stops
        // at 9f.
        const unsigned bis = erstes == 0xed ? 0x9f : 0xbf;
        return folge(1, von, bis) && folge(2, 0x80, 0xbf) ? 3 : 0;
    }
    if (erstes >= 0xf0 && erstes <= 0xf4) {
        const unsigned von = erstes == 0xf0 ? 0x90 : 0x80;
        const unsigned bis = erstes == 0xf4 ? 0x8f : 0xbf;
        return folge(1, von, bis) && folge(2, 0x80, 0xbf) && folge(3, 0x80, 0xbf) ? 4 : 0;
    }
    return 0;
}

bool istWohlgeformtesUtf8(std::string_view text) {
    for (std::size_t stelle = 0; stelle < text.size();) {
        const std::size_t laenge = utf8Folge(text, stelle);
        if (laenge == 0) return false;
        stelle += laenge;
    }
    return true;
}

std::string utf8Ersetzen(std::string_view text) {
    if (istWohlgeformtesUtf8(text)) return std::string(text);
    std::string ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (std::size_t stelle = 0; stelle < text.size();) {
        const std::size_t laenge = utf8Folge(text, stelle);
        if (laenge == 0) {
            ergebnis += "\xef\xbf\xbd";
            // Only one byte is skipped, so a valid character after a broken start survives: e2 82
            // 41 becomes two U+FFFD and then A.
            ++stelle;
        } else {
            ergebnis.append(text, stelle, laenge);
            stelle += laenge;
        }
    }
    return ergebnis;
}

std::string maskieren(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (const char zeichen : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20.
        const auto byte = static_cast<unsigned char>(zeichen);
        switch (byte) {
            case 0x09:
                ergebnis += "\\t";
                break;
            case 0x0a:
                ergebnis += "\\n";
                break;
            case 0x0d:
                ergebnis += "\\r";
                break;
            case 0x22:
                ergebnis += "\\\"";
                break;
            case 0x5c:
                ergebnis += "\\\\";
                break;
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

std::string ganzzahlText(std::int64_t wert) {
    return alsDezimal(wert);
}

std::string ganzzahlText(std::uint64_t wert) {
    return alsDezimal(wert);
}

std::string kommazahlText(double wert) {
    if (!std::isfinite(wert)) return "0.0";
    // to_chars rundet den exakten Binaerwert; printf der Windows-Laufzeit tut das nicht.
    char puffer[64];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 1);
    // A value such as 1e100 needs 101 digits before the point and does not fit into puffer.
    if (ergebnis.ec != std::errc{}) return "0.0";
    return std::string(puffer, ergebnis.ptr);
}

}  // namespace fuhrlog
