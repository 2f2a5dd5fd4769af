#include "protokoll/meldetext.h"

#include "protokoll/jsontext.h"

namespace fuhrlog {

namespace {

constexpr char kKleineZiffern[] = "0123456789abcdef";
constexpr char kGrosseZiffern[] = "0123456789ABCDEF";

// Der Wert eines wohlgeformten Zeichens aus laenge Bytes (utf8Folge).
char32_t zeichenwert(std::string_view text, std::size_t stelle, std::size_t laenge) {
    static constexpr unsigned kErstesByte[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    char32_t wert = static_cast<unsigned char>(text[stelle]) & kErstesByte[laenge];
    for (std::size_t i = 1; i < laenge; ++i) {
        wert = (wert << 6) | (static_cast<unsigned char>(text[stelle + i]) & 0x3fu);
    }
    return wert;
}

// C1: CSI (U+009B) und NEL (U+0085) wirken auf manchen Terminals wie ESC [ und ein
// Zeilenwechsel. U+2028 und U+2029 brechen in manchen Betrachtern die Zeile. Die Zeichen fuer
// die Schreibrichtung (Bidi_Control) ordnen den Rest der Zeile um: sie liest sich dann anders,
// als sie da steht.
bool istSteuerzeichen(char32_t zeichen) {
    return zeichen < 0x20 || (zeichen >= 0x7f && zeichen <= 0x9f) || zeichen == 0x061c ||
           zeichen == 0x200e || zeichen == 0x200f || (zeichen >= 0x2028 && zeichen <= 0x202e) ||
           (zeichen >= 0x2066 && zeichen <= 0x2069);
}

void escapeAnhaengen(std::string& ziel, char32_t zeichen) {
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
    ziel += "\\u";
    for (int stelle = 12; stelle >= 0; stelle -= 4)
        ziel += kKleineZiffern[(zeichen >> stelle) & 0x0f];
}

void byteAnhaengen(std::string& ziel, unsigned char byte) {
    ziel += "\\x";
    ziel += kGrosseZiffern[byte >> 4];
    ziel += kGrosseZiffern[byte & 0x0f];
}

bool istFolgebyte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

}  // namespace

std::string einzeilig(std::string_view text) {
    std::string ergebnis;
    ergebnis.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t laenge = utf8Folge(text, i);
        if (laenge == 0) {
            byteAnhaengen(ergebnis, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const char32_t zeichen = zeichenwert(text, i, laenge);
        if (istSteuerzeichen(zeichen)) {
            escapeAnhaengen(ergebnis, zeichen);
        } else {
            ergebnis.append(text, i, laenge);
        }
        i += laenge;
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
