/*
 * Entry points for walking a log from memory, from an open file or from a caller's read function.
 * The memory and file variants wrap their source in a Lesefunktion and pass it to a chunked
 * variant, which builds a Leser and the Durchseher matching its observer. The verdict of that walk
 * is returned unchanged, with the details in ergebnis and fehler.
 */
#include "protokoll/durchsicht.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "protokoll/durchseher.h"
#include "protokoll/stueckleser.h"

namespace fuhrlog {

using durchsicht::Durchseher;
using durchsicht::Zuschauer;

namespace {

// A template because Feldwert and Feldsicht use the same member names; both kinds of observer thus
// get the same number from the same line.
template <class Zahl>
std::int64_t alsGanzzahl(const Zahl& zahl) {
    constexpr auto kGroesste = std::numeric_limits<std::int64_t>::max();
    constexpr auto kKleinste = std::numeric_limits<std::int64_t>::min();
    switch (zahl.typ) {
        case Feldwert::Typ::ohneVorzeichen:
            // The comparison is done unsigned, before the cast: 9223372036854775808 becomes
            // 9223372036854775807 instead of a negative number.
            return zahl.ohneVorzeichen > static_cast<std::uint64_t>(kGroesste)
                       ? kGroesste
                       : static_cast<std::int64_t>(zahl.ohneVorzeichen);
        case Feldwert::Typ::mitVorzeichen:
            return zahl.mitVorzeichen;
        case Feldwert::Typ::bruch: {
            const double wert = zahl.bruch;
            // 2^63 ist als double exakt; alles ab dort passt nicht mehr.
            if (!(wert == wert)) return 0;
            // Both limits are tested before the cast, because converting a double outside the
            // target range is undefined behaviour. -2^63 itself still fits, hence < for the lower
            // limit but >= for the upper.
            if (wert >= 9223372036854775808.0) return kGroesste;
            if (wert < -9223372036854775808.0) return kKleinste;
            return static_cast<std::int64_t>(wert);
        }
        default:
            return 0;
    }
}

}  // namespace

std::int64_t ganzzahlAus(const Feldwert& zahl) {
    return alsGanzzahl(zahl);
}

std::int64_t ganzzahlAus(const Feldsicht& zahl) {
    return alsGanzzahl(zahl);
}

bool stueckweiseDurchsehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                           const ZeilenBeobachter& beobachter, std::size_t stueck) {
    // A chunk size of 0 is raised to 1, since a read that yields 0 bytes means the end of the
    // input.
    stueckweise::Leser leser(lesen, stueck > 0 ? stueck : 1);
    // Calling an empty std::function would throw, so without an observer the variant that never
    // calls one does the walk.
    if (!beobachter) {
        Durchseher<Zuschauer::keiner> durchseher(ergebnis, fehler, nullptr, nullptr);
        return durchseher.lesen(leser);
    }
    Durchseher<Zuschauer::felder> durchseher(ergebnis, fehler, &beobachter, nullptr);
    return durchseher.lesen(leser);
}

bool stueckweiseSichten(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                        const SichtBeobachter& beobachter, std::size_t stueck) {
    stueckweise::Leser leser(lesen, stueck > 0 ? stueck : 1);
    if (!beobachter) {
        Durchseher<Zuschauer::keiner> durchseher(ergebnis, fehler, nullptr, nullptr);
        return durchseher.lesen(leser);
    }
    // The observer must go into the parameter that matches the template argument: that pointer is
    // dereferenced for each accepted record, while the other stays null and is never touched.
    Durchseher<Zuschauer::sicht> durchseher(ergebnis, fehler, nullptr, &beobachter);
    return durchseher.lesen(leser);
}

bool stueckweiseKoepfeSehen(const Lesefunktion& lesen, Durchsicht& ergebnis, std::string& fehler,
                            const KopfBeobachter& beobachter, std::size_t stueck) {
    stueckweise::Leser leser(lesen, stueck > 0 ? stueck : 1);
    if (!beobachter) {
        Durchseher<Zuschauer::keiner> durchseher(ergebnis, fehler, nullptr, nullptr);
        return durchseher.lesen(leser);
    }
    Durchseher<Zuschauer::kopf> durchseher(ergebnis, fehler, nullptr, nullptr, &beobachter);
    return durchseher.lesen(leser);
}

namespace {

// The returned function captures the view, not the bytes, so the content must outlive the walk.
Lesefunktion ausDemSpeicher(std::string_view inhalt) {
    return [inhalt](std::uint64_t versatz, char* puffer, std::size_t laenge, std::size_t& gelesen) {
        // Clamping the offset keeps the subtraction below from wrapping: with 10 bytes and versatz
        // 12, ab is 10 and gelesen 0, which signals the end.
        const std::size_t ab =
            versatz < inhalt.size() ? static_cast<std::size_t>(versatz) : inhalt.size();
        gelesen = std::min(laenge, inhalt.size() - ab);
        std::memcpy(puffer, inhalt.data() + ab, gelesen);
        return true;
    };
}

// Kein Puffer groesser als der Inhalt: kleine Eingaben kosten dann wenig.
std::size_t stueckFuer(std::string_view inhalt, std::size_t stueck) {
    return std::min(stueck, std::max<std::size_t>(inhalt.size(), 1));
}

}  // namespace

bool durchsehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                const ZeilenBeobachter& beobachter, std::size_t stueck) {
    // With 5 bytes of content and the default chunk size the chunk shrinks to 5; empty content
    // still gives 1.
    return stueckweiseDurchsehen(ausDemSpeicher(inhalt), ergebnis, fehler, beobachter,
                                 stueckFuer(inhalt, stueck));
}

bool sichten(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
             const SichtBeobachter& beobachter, std::size_t stueck) {
    return stueckweiseSichten(ausDemSpeicher(inhalt), ergebnis, fehler, beobachter,
                              stueckFuer(inhalt, stueck));
}

bool koepfeSehen(std::string_view inhalt, Durchsicht& ergebnis, std::string& fehler,
                 const KopfBeobachter& beobachter, std::size_t stueck) {
    return stueckweiseKoepfeSehen(ausDemSpeicher(inhalt), ergebnis, fehler, beobachter,
                                  stueckFuer(inhalt, stueck));
}

bool dateiDurchsehen(Plattform& plattform, std::FILE* datei, Durchsicht& ergebnis,
                     std::string& fehler, const ZeilenBeobachter& beobachter) {
    // Holds plattform by reference and datei as a plain pointer; both must stay valid until the
    // walk returns. The file is not closed here.
    const Lesefunktion ausDerDatei = [&plattform, datei](std::uint64_t versatz, char* puffer,
                                                         std::size_t laenge, std::size_t& gelesen) {
        return plattform.lesen(datei, versatz, puffer, laenge, gelesen);
    };
    return stueckweiseDurchsehen(ausDerDatei, ergebnis, fehler, beobachter);
}

}  // namespace fuhrlog
