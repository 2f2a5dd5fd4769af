/*
 * Counts pairs of names and gives each a running number and an Ertrag to write to. zaehlen packs
 * two parts of up to 16 bytes into five numbers, hashes them and probes plaetze_, whose values
 * point into eintraege_; a pair with a longer part goes to the string map lange_ instead. Both
 * ways draw their numbers from paare_, so the numbers have no gaps across the two stores. The
 * reading methods build on that: they size a vector by paare_ and let each store fill its own
 * positions.
 */
#include "fahrtenbuch/kern/namenszaehler.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>

namespace fuhrlog {

namespace {

// Das Zusammensetzen aus ueberlappenden Stuecken setzt die Bytefolge von x86 voraus.
static_assert(std::endian::native == std::endian::little);

// memcpy, because stelle may be unaligned. N is at most 8, and below that the upper bytes keep the
// 0 from the initialisation: laden<4> of "abcd" gives 0x64636261.
template <std::size_t N>
std::uint64_t laden(const char* stelle) {
    std::uint64_t wort = 0;
    std::memcpy(&wort, stelle, N);
    return wort;
}

// Bis 16 Bytes als zwei Woerter, dahinter Nullen. Ueberlappende Stuecke fester Groesse statt
// einer Schleife: nur die Groessenklasse verzweigt.
inline void kurzLaden(std::string_view text, std::uint64_t* woerter) {
    // woerter must arrive zeroed: below 8 bytes woerter[1] is not written, and an empty text
    // writes neither word and never reads p.
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        woerter[0] = laden<8>(p);
        // Die Bytes ab 8 stehen oben im letzten Wort; zweimal schieben, weil n == 8 64 Bits hiesse.
        const unsigned weg = static_cast<unsigned>(16 - n) * 8;
        // With n = 10 the load covers bytes 2 to 9 and weg is 48, which leaves bytes 8 and 9 at
        // the bottom and zeros above. With n = 16 nothing is shifted.
        woerter[1] = (laden<8>(p + n - 8) >> (weg / 2)) >> (weg - weg / 2);
    } else if (n >= 4) {
        // With n = 6 the second load holds bytes 2 to 5 and moves up by 16 bits. Bytes 2 and 3
        // then lie in both loads at the same position, so the OR does not change them.
        woerter[0] = laden<4>(p) | (laden<4>(p + n - 4) << ((n - 4) * 8));
    } else if (n > 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])} << (i * 8);
        };
        // n = 1 takes byte 0 three times, n = 2 takes bytes 0, 1, 1 and n = 3 takes 0, 1, 2: three
        // reads cover each length without another branch.
        woerter[0] = byte(0) | byte(n / 2) | byte(n - 1);
    }
}

// Die oberen Bits des Streuwerts, in die jedes Bit der Eingabe eingeht; groesse ist eine
// Zweierpotenz.
std::size_t ersterPlatz(std::uint64_t wert, std::size_t groesse) {
    // For 64 places countr_zero is 6 and the shift 58, which leaves 0 to 63. A groesse of 1 would
    // shift by 64, which is undefined; the table starts at 64 and only doubles.
    return static_cast<std::size_t>(wert >> (64 - std::countr_zero(groesse)));
}

}  // namespace

// Die Woerter gedreht verknuepft und einmal multipliziert: kurz in der Abhaengigkeitskette, und
// jedes Bit erreicht die oberen Bits, die den Platz waehlen.
inline std::uint64_t Namenszaehler::streuwert(const Kurzschluessel& s) {
    const std::uint64_t* w = s.woerter;
    // The rotations differ so that equal words do not cancel out: with a plain XOR, every pair of
    // two identical parts would mix to 0 before the lengths come in.
    const std::uint64_t gemischt = (w[0] ^ std::rotl(w[1], 17)) ^
                                   (std::rotl(w[2], 31) ^ std::rotl(w[3], 47)) ^
                                   (s.laengen * 0xff51afd7ed558ccdu);
    // A multiplication carries only upwards, so the upper half is first folded into the lower one;
    // otherwise the highest input bits would hardly spread.
    return (gemischt ^ (gemischt >> 32)) * 0x9e3779b97f4a7c15u;
}

Namenszaehler::Treffer Namenszaehler::zaehlen(std::string_view erster, std::string_view zweiter) {
    if (erster.size() > kKurz || zweiter.size() > kKurz) return langZaehlen(erster, zweiter);
    Kurzschluessel schluessel;
    kurzLaden(erster, schluessel.woerter);
    kurzLaden(zweiter, schluessel.woerter + 2);
    // The lengths separate a name from the same name with NUL bytes behind it, which the padded
    // words cannot. Parts of 5 and 3 bytes give 0x503.
    schluessel.laengen = (std::uint64_t{erster.size()} << 8) | zweiter.size();
    const std::uint64_t wert = streuwert(schluessel);
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t platz = ersterPlatz(wert, plaetze_.size());; platz = (platz + 1) & maske) {
        const std::uint32_t belegt = plaetze_[platz];
        // Entries are never removed, so a free place on the probe path proves that the pair is
        // new.
        if (belegt == 0) return neuerEintrag(platz, schluessel);
        Eintrag& eintrag = eintraege_[belegt - 1];
        if (eintrag.schluessel == schluessel) {
            ++eintrag.anzahl;
            return {eintrag.nummer, &eintrag.ertrag};
        }
    }
}

Namenszaehler::Treffer Namenszaehler::langZaehlen(std::string_view erster,
                                                  std::string_view zweiter) {
    // Die Laenge des ersten Teils vorn haelt ("ab", "c") und ("a", "bc") auseinander; der Puffer
    // bleibt, so fordert auch ein langer Name nur beim ersten Mal Speicher an.
    langerSchluessel_.assign(std::to_string(erster.size()))
        .append(1, ':')
        .append(erster)
        .append(zweiter);
    const auto eintrag = lange_.find(langerSchluessel_);
    if (eintrag != lange_.end()) {
        ++eintrag->second.anzahl;
        return {eintrag->second.nummer, &eintrag->second.ertrag};
    }
    // The map copies the key, so the buffer is free for the next call, and its elements stay put
    // when it grows.
    const auto neu = lange_.emplace(langerSchluessel_, LangerEintrag{1, paare_, {}}).first;
    return {paare_++, &neu->second.ertrag};
}

Namenszaehler::Treffer Namenszaehler::neuerEintrag(std::size_t platz,
                                                   const Kurzschluessel& schluessel) {
    eintraege_.push_back({schluessel, 1, paare_, {}});
    plaetze_[platz] = static_cast<std::uint32_t>(eintraege_.size());
    // With 64 places the 32nd entry triggers the doubling. The new entry is already in eintraege_,
    // so the rebuild places it too, and the Ertrag pointer below stays valid because only plaetze_
    // is replaced.
    if (eintraege_.size() * 2 >= plaetze_.size()) platzSchaffen();
    return {paare_++, &eintraege_.back().ertrag};
}

void Namenszaehler::platzSchaffen() {
    // Mehr verschiedene Namen, als ein Index fasst, kann keine Datei im Speicher halten.
    if (eintraege_.size() >= std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
    std::vector<std::uint32_t> neu(plaetze_.size() * 2, 0);
    const std::size_t maske = neu.size() - 1;
    for (std::size_t i = 0; i < eintraege_.size(); ++i) {
        const Kurzschluessel& schluessel = eintraege_[i].schluessel;
        // The old places are of no use, since a doubled table takes one more bit of the hash. The
        // keys are all different, so the next free place will do without a comparison.
        std::size_t platz = ersterPlatz(streuwert(schluessel), neu.size());
        while (neu[platz] != 0) platz = (platz + 1) & maske;
        neu[platz] = static_cast<std::uint32_t>(i + 1);
    }
    plaetze_.swap(neu);
}

namespace {

std::string verbunden(std::string_view erster, std::string_view trenner, std::string_view zweiter) {
    std::string name;
    name.reserve(erster.size() + trenner.size() + zweiter.size());
    return name.append(erster).append(trenner).append(zweiter);
}

}  // namespace

std::vector<std::string> Namenszaehler::namen(std::string_view trenner) const {
    std::vector<std::string> namen(paare_);
    for (const Eintrag& eintrag : eintraege_) {
        const Kurzschluessel& s = eintrag.schluessel;
        char teile[2][kKurz];
        // The reverse of kurzLaden: each part has its 16 bytes in order, and the lengths cut off
        // the padding.
        std::memcpy(teile, s.woerter, sizeof teile);
        namen[eintrag.nummer] = verbunden(std::string_view(teile[0], s.laengen >> 8), trenner,
                                          std::string_view(teile[1], s.laengen & 0xff));
    }
    for (const auto& [schluessel, eintrag] : lange_) {
        const std::string_view text = schluessel;
        // The first colon is the one behind the length, which has only digits; colons inside the
        // names come later and do no harm.
        const std::size_t doppelpunkt = text.find(':');
        std::size_t laenge = 0;
        std::from_chars(text.data(), text.data() + doppelpunkt, laenge);
        const std::string_view teile = text.substr(doppelpunkt + 1);
        namen[eintrag.nummer] = verbunden(teile.substr(0, laenge), trenner, teile.substr(laenge));
    }
    return namen;
}

std::vector<std::size_t> Namenszaehler::anzahlen() const {
    std::vector<std::size_t> anzahlen(paare_);
    for (const Eintrag& eintrag : eintraege_) anzahlen[eintrag.nummer] = eintrag.anzahl;
    for (const auto& [schluessel, eintrag] : lange_) anzahlen[eintrag.nummer] = eintrag.anzahl;
    return anzahlen;
}

std::vector<Ertrag> Namenszaehler::ertraege() const {
    std::vector<Ertrag> ertraege(paare_);
    for (const Eintrag& eintrag : eintraege_) ertraege[eintrag.nummer] = eintrag.ertrag;
    for (const auto& [schluessel, eintrag] : lange_) ertraege[eintrag.nummer] = eintrag.ertrag;
    return ertraege;
}

std::unordered_map<std::string, std::size_t> Namenszaehler::nachNamen(
    std::string_view trenner) const {
    const std::vector<std::string> alle = namen(trenner);
    const std::vector<std::size_t> zahlen = anzahlen();
    std::unordered_map<std::string, std::size_t> ergebnis;
    // Added, not assigned: with a space as trenner, ("a b", "c") and ("a", "b c") both become "a b
    // c".
    for (std::size_t i = 0; i < alle.size(); ++i) ergebnis[alle[i]] += zahlen[i];
    return ergebnis;
}

}  // namespace fuhrlog
