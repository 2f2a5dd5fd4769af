/*
 * Gathers clues about why a logbook was rejected. befundErheben cuts out a window of the rejected
 * line around the error, then examines the file's encoding, then checks whether a second stream
 * begins at the rejected line. The steps are independent, so a failed read in one leaves its part
 * empty without stopping the others. The file is accessed through a Lesefunktion and read in
 * pieces; the overload for text in memory wraps it in such a function.
 */
#include "fahrtenbuch/kern/befund.h"

#include <algorithm>

namespace fuhrlog {

namespace {

// Wie viele Bytes vom Anfang die Probe auf UTF-16 ansieht.
constexpr std::size_t kProbe = 512;

unsigned char byteAn(std::string_view text, std::size_t stelle) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the range
    // comparisons would fail.
    return static_cast<unsigned char>(text[stelle]);
}

bool folgebyte(std::string_view text, std::size_t stelle, unsigned char von = 0x80,
               unsigned char bis = 0xbf) {
    // A sequence cut off by the end of the text counts as invalid.
    if (stelle >= text.size()) return false;
    const unsigned char byte = byteAn(text, stelle);
    return byte >= von && byte <= bis;
}

}  // namespace

bool siehtNachUtf16Aus(std::string_view inhalt) {
    // Rounded down to an even number, so that inhalt[i + 1] stays within the probe.
    const std::size_t laenge = std::min(inhalt.size(), kProbe) & ~std::size_t{1};
    if (laenge < 8) return false;
    std::size_t gerade = 0, ungerade = 0;
    for (std::size_t i = 0; i < laenge; i += 2) {
        gerade += inhalt[i] == '\0' ? 1u : 0u;
        ungerade += inhalt[i + 1] == '\0' ? 1u : 0u;
    }
    const std::size_t paare = laenge / 2;
    // Many means at least 40 percent of the pairs, few at most 5 percent. In a full probe of 256
    // pairs that is at least 103 zero bytes on one side and at most 12 on the other.
    const auto viele = [paare](std::size_t n) { return n * 10 >= paare * 4; };
    const auto wenige = [paare](std::size_t n) { return n * 20 <= paare; };
    // Mostly Latin text in UTF-16 has its zero bytes at odd positions in little endian and at even
    // ones in big endian. Zeros on both sides point to something else.
    return (viele(gerade) && wenige(ungerade)) || (viele(ungerade) && wenige(gerade));
}

namespace {

// Liest ab versatz bis zu laenge Bytes, weniger nur am Ende der Datei. false: Lesefehler.
bool stueckLesen(const Lesefunktion& lesen, std::uint64_t versatz, std::size_t laenge,
                 std::string& ziel) {
    ziel.resize(laenge);
    std::size_t belegt = 0;
    while (belegt < laenge) {
        std::size_t gelesen = 0;
        if (!lesen(versatz + belegt, ziel.data() + belegt, laenge - belegt, gelesen)) return false;
        // A read of zero bytes marks the end of the file; shorter reads before that are continued.
        if (gelesen == 0) break;
        belegt += gelesen;
    }
    ziel.resize(belegt);
    return true;
}

std::optional<KodierungsHinweis> kodierungPruefen(const Lesefunktion& lesen) {
    KodierungsHinweis hinweis;
    std::string stueck;
    // An empty result means either a read error or that nothing was found, and the caller cannot
    // tell which.
    if (!stueckLesen(lesen, 0, kProbe, stueck)) return std::nullopt;
    const bool bomLe = stueck.size() >= 2 && byteAn(stueck, 0) == 0xff && byteAn(stueck, 1) == 0xfe;
    const bool bomBe = stueck.size() >= 2 && byteAn(stueck, 0) == 0xfe && byteAn(stueck, 1) == 0xff;
    // This must precede the UTF-8 check: ASCII text in UTF-16 without a byte order mark consists
    // of bytes below 0x80, which are all valid UTF-8.
    if (bomLe || bomBe || siehtNachUtf16Aus(stueck)) {
        hinweis.art = Kodierung::utf16;
        hinweis.bom = bomLe || bomBe;
        return hinweis;
    }
    bool alleWindows1252 = true;
    // Eine Folge, die ueber das Ende eines Stuecks reicht, geht in das naechste mit.
    std::string puffer;
    // The file offset of the first byte in puffer. Both move together at the end of each round, so
    // anfang + i is a position in the file.
    std::uint64_t anfang = 0;
    bool ende = false;
    while (!ende) {
        if (!stueckLesen(lesen, anfang + puffer.size(), kStueckGroesse, stueck))
            return std::nullopt;
        // The end is recognised by an empty read, so there is one more round in which the bytes
        // held back are judged.
        ende = stueck.empty();
        puffer += stueck;
        std::size_t i = 0;
        // A sequence has up to four bytes, so fewer than four wait for the next piece. If a piece
        // ends after e2 82, the ac that completes the euro sign is still to come.
        while (i < puffer.size() && (ende || puffer.size() - i >= 4)) {
            const std::size_t laenge = utf8Laenge(puffer, i);
            if (laenge > 0) {
                i += laenge;
                continue;
            }
            const unsigned char byte = byteAn(puffer, i);
            // Position and value are kept for the first bad byte alone; later ones just raise the
            // count.
            if (hinweis.anzahl++ == 0) {
                hinweis.versatz = static_cast<std::size_t>(anfang + i);
                hinweis.byte = byte;
                hinweis.alsWindows1252 = windows1252Zeichen(byte);
            }
            // One byte without a character in Windows-1252 is enough to rule that encoding out for
            // the whole file.
            if (windows1252Zeichen(byte).empty()) alleWindows1252 = false;
            // Advancing by a single byte finds the next valid sequence as early as possible. In fc
            // 72 the fc is counted and the 72 passes as the letter r.
            ++i;
        }
        puffer.erase(0, i);
        anfang += i;
    }
    if (hinweis.anzahl == 0) return std::nullopt;
    hinweis.art = alleWindows1252 ? Kodierung::windows1252 : Kodierung::keinUtf8;
    return hinweis;
}

std::optional<ZweiterStrom> zweitenStromSuchen(const Lesefunktion& lesen, const Lesung& lesung) {
    const Durchsicht& erste = lesung.durchsicht;
    if (erste.datensaetze == 0) return std::nullopt;
    Durchsicht zweite;
    std::string fehler;
    std::optional<std::uint64_t> ersteNummer;
    // Reading starts over at the rejected line with a fresh Durchsicht, so its numbers and Kennung
    // are not measured against the first stream.
    const std::uint64_t ab = erste.fehlerVersatz;
    const bool brauchbar = stueckweiseDurchsehen(
        [&lesen, ab](std::uint64_t versatz, char* puffer, std::size_t laenge,
                     std::size_t& gelesen) { return lesen(ab + versatz, puffer, laenge, gelesen); },
        zweite, fehler,
        [&ersteNummer](const GeleseneZeile& zeile) {
            if (!ersteNummer) ersteNummer = zeile.kopf.seq;
        });
    // Die abgelehnte Zeile selbst muss als Anfang eines Stroms taugen.
    if (!ersteNummer) return std::nullopt;
    const bool andereKennung = zweite.stromkennung != erste.stromkennung;
    // Der Schreiber beginnt jeden Strom mit 1; ein Sprung zurueck auf eine andere Nummer ist
    // eher ein wiederholtes Stueck als eine zweite Datei.
    const bool vonVorn = *ersteNummer <= 1;
    // With the same Kennung, a restart at 1 counts as a second stream, while a jump back to 40
    // does not. A different Kennung is enough whatever the number.
    if (!andereKennung && !vonVorn) return std::nullopt;
    ZweiterStrom strom;
    strom.zeile = erste.fehlerZeile;
    strom.versatz = erste.fehlerVersatz;
    strom.ersteKennung = erste.stromkennung;
    strom.ersteDatensaetze = erste.datensaetze;
    strom.zweiteKennung = zweite.stromkennung;
    strom.zweiteDatensaetze = zweite.datensaetze;
    strom.zweiteErsteNummer = *ersteNummer;
    strom.zweiterBrauchbar = brauchbar;
    return strom;
}

}  // namespace

// Returns the length of the valid UTF-8 sequence at stelle, or 0 if none starts there. stelle must
// lie within the text, since the first byte is read unchecked.
std::size_t utf8Laenge(std::string_view text, std::size_t stelle) {
    const unsigned char a = byteAn(text, stelle);
    if (a < 0x80) return 1;
    // c0 and c1 are excluded because they could encode just ASCII characters in overlong form.
    if (a >= 0xc2 && a <= 0xdf) return folgebyte(text, stelle + 1) ? 2 : 0;
    if (a >= 0xe0 && a <= 0xef) {
        // Keine ueberlangen Formen, keine Ersatzzeichen fuer UTF-16 (D800 bis DFFF).
        const unsigned char von = a == 0xe0 ? 0xa0 : 0x80;
        const unsigned char bis = a == 0xed ? 0x9f : 0xbf;
        return folgebyte(text, stelle + 1, von, bis) && folgebyte(text, stelle + 2) ? 3 : 0;
    }
    if (a >= 0xf0 && a <= 0xf4) {
        // The lower bound after f0 excludes overlong forms, the upper one after f4 anything above
        // U+10FFFF.
        const unsigned char von = a == 0xf0 ? 0x90 : 0x80;
        const unsigned char bis = a == 0xf4 ? 0x8f : 0xbf;
        return folgebyte(text, stelle + 1, von, bis) && folgebyte(text, stelle + 2) &&
                       folgebyte(text, stelle + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

std::string windows1252Zeichen(unsigned char byte) {
    // 0x80 bis 0x9f; 0 steht fuer die unbelegten Stellen.
    static constexpr char16_t kObereSteuerzeichen[32] = {
        0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};
    if (byte < 0x80) return std::string(1, static_cast<char>(byte));
    // From 0xa0 on, the byte value equals the code point; below that the table decides. An
    // unassigned place gives an empty string, which kodierungPruefen relies on.
    const char16_t zeichen = byte < 0xa0 ? kObereSteuerzeichen[byte - 0x80] : byte;
    if (zeichen == 0) return {};
    std::string utf8;
    if (zeichen < 0x800) {
        // Two bytes suffice below 0x800: fc becomes c3 bc.
        utf8 += static_cast<char>(0xc0 | (zeichen >> 6));
    } else {
        // Three bytes cover the rest of the table: byte 80 stands for U+20AC and becomes e2 82 ac.
        utf8 += static_cast<char>(0xe0 | (zeichen >> 12));
        utf8 += static_cast<char>(0x80 | ((zeichen >> 6) & 0x3f));
    }
    utf8 += static_cast<char>(0x80 | (zeichen & 0x3f));
    return utf8;
}

Befund befundErheben(const Lesefunktion& lesen, const Lesung& lesung) {
    Befund befund;
    if (lesung.brauchbar) return befund;
    const Durchsicht& d = lesung.durchsicht;
    // The error position is raised to at least the start of the line, so the subtractions below
    // cannot wrap around.
    const std::size_t stelle = std::max(d.fehlerStelle, d.fehlerVersatz);
    // The window starts up to kBefundFenster bytes before the error, but not before the line. The
    // inner minimum prevents an underflow near the start of the file.
    const std::size_t von = std::max(d.fehlerVersatz, stelle - std::min(stelle, kBefundFenster));
    std::string fenster;
    if (stueckLesen(lesen, von, stelle - von + kBefundFenster, fenster)) {
        const std::size_t zeilenende = fenster.find('\n');
        // Without a line feed the line was cut just if the window is full; a shorter one reached
        // the end of the file.
        befund.hintenGekuerzt =
            zeilenende == std::string::npos && fenster.size() == stelle - von + kBefundFenster;
        fenster.resize(std::min(zeilenende, fenster.size()));
        befund.zeile = std::move(fenster);
        befund.vornGekuerzt = von > d.fehlerVersatz;
        // Relative to the window, not to the line: once the front is cut, the two differ.
        befund.stelleInZeile = stelle - von;
    }
    befund.kodierung = kodierungPruefen(lesen);
    befund.zweiterStrom = zweitenStromSuchen(lesen, lesung);
    return befund;
}

Befund befundErheben(std::string_view inhalt, const Lesung& lesung) {
    return befundErheben(
        [inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
            // An offset past the end is pulled back to it, because copy throws for a start beyond
            // the text. The read then reports zero bytes, the end of the file.
            const std::size_t ab =
                static_cast<std::size_t>(std::min<std::uint64_t>(versatz, inhalt.size()));
            gelesen = std::min(laenge, inhalt.size() - ab);
            inhalt.copy(puffer, gelesen, ab);
            return true;
        },
        lesung);
}

}  // namespace fuhrlog
