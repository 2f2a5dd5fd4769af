/*
 * Turns seconds since 1970 into the UTC text of a line and builds the random hexadecimal id of a
 * stream. zeitText replaces a value outside its range by 0, splits the rest into days and seconds
 * of the day, and lets kalendertagAus work out the date with integers alone. systemzeitBegrenzen
 * is a separate step for raw system times and is not called by zeitText.
 */
#include "protokoll/stromkennung_zeit.h"

#include "protokoll/plattform.h"

namespace fuhrlog {

namespace {

constexpr std::int64_t kFruehesteZeit = -43'200;
constexpr std::int64_t kSpaetesteZeit = 32'536'850'399;
constexpr std::int64_t kSekundenProTag = 86'400;

struct Kalendertag {
    std::int64_t jahr;
    unsigned monat;
    unsigned tag;
};

// Tage seit 1970-01-01 in ein Datum; Zaehlung in 400-Jahres-Zyklen ab dem 1. Maerz,
// damit der Schalttag am Ende eines Jahres liegt.
Kalendertag kalendertagAus(std::int64_t tage) {
    // Moves day 0 to 0000-03-01. For 1970-01-01, 719468 gives cycle 4, day 135080, year 369 of the
    // cycle, day 306 of the year, and so month 1, day 1, year 369 + 1600 + 1.
    tage += 719'468;
    // Division truncates towards zero, so negative days are shifted first to round down: -1
    // belongs to cycle -1.
    const std::int64_t zyklus = (tage >= 0 ? tage : tage - 146'096) / 146'097;
    const auto tagImZyklus = static_cast<unsigned>(tage - zyklus * 146'097);
    const unsigned jahrImZyklus =
        (tagImZyklus - tagImZyklus / 1460 + tagImZyklus / 36524 - tagImZyklus / 146096) / 365;
    const unsigned tagImJahr =
        tagImZyklus - (365 * jahrImZyklus + jahrImZyklus / 4 - jahrImZyklus / 100);
    // Five months from March on have 153 days together, which makes month lengths a linear
    // formula.
    const unsigned monatAbMaerz = (5 * tagImJahr + 2) / 153;
    const unsigned tag = tagImJahr - (153 * monatAbMaerz + 2) / 5 + 1;
    const unsigned monat = monatAbMaerz < 10 ? monatAbMaerz + 3 : monatAbMaerz - 9;
    const std::int64_t jahr =
        static_cast<std::int64_t>(jahrImZyklus) + zyklus * 400 + (monat <= 2 ? 1 : 0);
    return {jahr, monat, tag};
}

// Fills from the right; wert must not be negative and stellen at most 4, the size of puffer.
void ziffernAnhaengen(std::string& ziel, std::int64_t wert, int stellen) {
    char puffer[4];
    for (int i = stellen - 1; i >= 0; --i) {
        puffer[i] = static_cast<char>('0' + wert % 10);
        wert /= 10;
    }
    ziel.append(puffer, static_cast<std::size_t>(stellen));
}

}  // namespace

std::string stromkennungAus(std::uint32_t a, std::uint32_t b) {
    static constexpr char ziffern[] = "0123456789abcdef";
    const std::uint64_t wert = (static_cast<std::uint64_t>(a) << 32) | b;
    std::string kennung(16, '0');
    for (int i = 0; i < 16; ++i) {
        kennung[static_cast<std::size_t>(i)] = ziffern[(wert >> (60 - 4 * i)) & 0xf];
    }
    return kennung;
}

bool neueStromkennung(Plattform& plattform, std::string& kennung) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (!plattform.zufallsZahl(a) || !plattform.zufallsZahl(b)) return false;
    kennung = stromkennungAus(a, b);
    return true;
}

std::int64_t systemzeitBegrenzen(std::int64_t sekunden) {
    constexpr std::int64_t kSpaetesteSystemzeit = 32'536'799'999;
    // The -1 lies inside the range of zeitText and becomes 1969-12-31T23:59:59Z.
    return sekunden > kSpaetesteSystemzeit ? -1 : sekunden;
}

std::string zeitText(std::int64_t sekunden) {
    if (sekunden < kFruehesteZeit || sekunden > kSpaetesteZeit) sekunden = 0;
    std::int64_t tage = sekunden / kSekundenProTag;
    std::int64_t rest = sekunden % kSekundenProTag;
    // For -1 the remainder is -1 and the day 0; this makes it 86399 on day -1.
    if (rest < 0) {
        rest += kSekundenProTag;
        --tage;
    }
    const Kalendertag datum = kalendertagAus(tage);
    std::string text;
    text.reserve(20);
    ziffernAnhaengen(text, datum.jahr, 4);
    text += '-';
    ziffernAnhaengen(text, datum.monat, 2);
    text += '-';
    ziffernAnhaengen(text, datum.tag, 2);
    text += 'T';
    ziffernAnhaengen(text, rest / 3600, 2);
    text += ':';
    ziffernAnhaengen(text, rest / 60 % 60, 2);
    text += ':';
    ziffernAnhaengen(text, rest % 60, 2);
    text += 'Z';
    return text;
}

}  // namespace fuhrlog
