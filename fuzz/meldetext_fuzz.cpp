// Beliebige Bytes als Wert in einer Meldung: heraus kommt wohlgeformtes UTF-8 ohne ein einziges
// Steuerzeichen, und wohlgeformter Text ohne Steuerzeichen bleibt, wie er ist.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/sicherstellen.h"
#include "protokoll/jsontext.h"
#include "protokoll/meldetext.h"

namespace {

bool zwischen(unsigned byte, unsigned von, unsigned bis) {
    return byte >= von && byte <= bis;
}

// An den Bytes abgelesen, nicht am Zeichenwert: C0 und DEL, C1 (C2 80 bis C2 9F), U+061C (D8 9C),
// U+200E, U+200F und U+2028 bis U+202E (E2 80 ..), U+2066 bis U+2069 (E2 81 A6 bis A9).
bool hatSteuerzeichen(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        const auto c = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0u;
        if (a < 0x20 || a == 0x7f) return true;
        if (a == 0xc2 && zwischen(b, 0x80, 0x9f)) return true;
        if (a == 0xd8 && b == 0x9c) return true;
        if (a == 0xe2 && b == 0x80 && (c == 0x8e || c == 0x8f || zwischen(c, 0xa8, 0xae)))
            return true;
        if (a == 0xe2 && b == 0x81 && zwischen(c, 0xa6, 0xa9)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string_view text(reinterpret_cast<const char*>(daten), groesse);
    const std::string zeile = fuhrlog::einzeilig(text);
    FUHRLOG_SICHER(fuhrlog::istWohlgeformtesUtf8(zeile));
    FUHRLOG_SICHER(!hatSteuerzeichen(zeile));
    if (fuhrlog::istWohlgeformtesUtf8(text) && !hatSteuerzeichen(text)) {
        FUHRLOG_SICHER(zeile == text);
    } else {
        FUHRLOG_SICHER(zeile.size() > text.size());
    }
    return 0;
}
