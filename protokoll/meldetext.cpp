#include "protokoll/meldetext.h"

namespace fuhrlog {

namespace {

void escapeAnhaengen(std::string& ziel, unsigned zeichen) {
    static constexpr char ziffern[] = "0123456789abcdef";
    switch (zeichen) {
        case '\n':
            ziel += "\\n";
            return;
        case '\r':
            ziel += "\\r";
            return;
        case '\t':
            ziel += "\\t";
            return;
        default:
            break;
    }
    ziel += "\\u00";
    ziel += ziffern[(zeichen >> 4) & 0x0f];
    ziel += ziffern[zeichen & 0x0f];
}

// U+0080 bis U+009F: CSI (U+009B) und NEL (U+0085) wirken auf manchen Terminals wie ESC [ und
// ein Zeilenwechsel.
bool istC1(std::string_view text, std::size_t stelle) {
    return static_cast<unsigned char>(text[stelle]) == 0xc2 && stelle + 1 < text.size() &&
           static_cast<unsigned char>(text[stelle + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[stelle + 1]) <= 0x9f;
}

bool istFolgebyte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

}  // namespace

std::string einzeilig(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            escapeAnhaengen(ergebnis, byte);
        } else if (istC1(text, i)) {
            escapeAnhaengen(ergebnis, static_cast<unsigned char>(text[++i]));
        } else {
            ergebnis += text[i];
        }
    }
    return ergebnis;
}

std::string dateiwertKurz(std::string_view wert) {
    if (wert.size() <= kDateiwertLaenge) return std::string(wert);
    std::size_t ende = kDateiwertLaenge;
    // Kein halbes UTF-8-Zeichen vor der Marke; ein Wert aus lauter Folgebytes wird hart
    // geschnitten.
    while (ende > 0 && istFolgebyte(wert[ende])) --ende;
    if (ende == 0) ende = kDateiwertLaenge;
    return std::string(wert.substr(0, ende)) + "... (" + std::to_string(wert.size()) + " Bytes)";
}

}  // namespace fuhrlog
