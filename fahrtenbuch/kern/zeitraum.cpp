/*
 * Turns the texts of --von and --bis into a half-open range of UTC seconds and tests times and
 * trips against it. Each given text is first resolved to a first and a last calendar day; then the
 * start of the first day, or of the day after the last, is searched in the chosen zone by halving
 * an interval. Day arithmetic runs over kalenderSekunden and utcZerlegen, so month lengths and
 * leap years need no table here. The calendar days stay beside the seconds, for the order check
 * and for the description.
 */
#include "fahrtenbuch/kern/zeitraum.h"

#include <cstdio>
#include <tuple>

namespace fuhrlog {

namespace {

// Exact only between midnights in UTC; a local day can last 23 or 25 hours when the clocks change,
// so local days are not stepped with it.
constexpr std::int64_t kTag = 86400;
// Weiter als jeder Abstand einer Zone zu UTC (hoechstens 26 Stunden).
constexpr std::int64_t kWeiterAlsJederVersatz = 27 * 3600;

// Does not check the length: the caller ensures that text holds anfang + stellen characters. Signs
// and blanks are refused, and wert may hold a partial number after false.
bool zahlLesen(std::string_view text, std::size_t anfang, std::size_t stellen, int& wert) {
    wert = 0;
    for (std::size_t i = anfang; i < anfang + stellen; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        wert = wert * 10 + (text[i] - '0');
    }
    return true;
}

// The tuple holds references into t and must not outlive it. It compares year, then month, then
// day.
auto schluessel(const Kalendertag& t) {
    return std::tie(t.jahr, t.monat, t.tag);
}

bool vor(const Kalendertag& a, const Kalendertag& b) {
    return schluessel(a) < schluessel(b);
}

std::int64_t mitternachtUtc(const Kalendertag& tag) {
    Ortszeit ort;
    ort.jahr = tag.jahr;
    ort.monat = tag.monat;
    ort.tag = tag.tag;
    return kalenderSekunden(ort);
}

// 31.12.2026 plus one day gives 01.01.2027; the calendar of UTC carries month and year.
Kalendertag folgetag(const Kalendertag& tag) {
    const Ortszeit morgen = utcZerlegen(mitternachtUtc(tag) + kTag);
    return {morgen.jahr, morgen.monat, morgen.tag};
}

// One day before the first of the next month: for February 2024 that is 01.03.2024 minus a day,
// the 29th. December moves on to January of the next year.
Kalendertag letzterDesMonats(int jahr, int monat) {
    const Kalendertag erster{monat == 12 ? jahr + 1 : jahr, monat == 12 ? 1 : monat + 1, 1};
    const Ortszeit vortag = utcZerlegen(mitternachtUtc(erster) - kTag);
    return {vortag.jahr, vortag.monat, vortag.tag};
}

std::string tagText(const Kalendertag& tag) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", tag.tag, tag.monat, tag.jahr);
    return text;
}

bool grenzeLesen(std::string_view name, std::string_view text, Kalendertag& erster,
                 Kalendertag& letzter, std::string& fehler) {
    if (zeitangabeLesen(text, erster, letzter)) return true;
    fehler = std::string(name) + " \"" + std::string(text) +
             "\" ist kein Jahr (2026), Monat (2026-03) oder Tag (2026-03-15).";
    return false;
}

}  // namespace

bool zeitangabeLesen(std::string_view text, Kalendertag& erster, Kalendertag& letzter) {
    // The length picks the form and makes the fixed positions below valid; "2026-3" has six
    // characters and fails here.
    if (text.size() != 4 && text.size() != 7 && text.size() != 10) return false;
    int jahr = 0, monat = 0, tag = 0;
    if (!zahlLesen(text, 0, 4, jahr)) return false;
    if (text.size() == 4) {
        erster = {jahr, 1, 1};
        letzter = {jahr, 12, 31};
        return true;
    }
    if (text[4] != '-' || !zahlLesen(text, 5, 2, monat) || monat < 1 || monat > 12) return false;
    // Needed before the day is checked: 2026-02-29 fails because this month ends on the 28th.
    const Kalendertag monatsende = letzterDesMonats(jahr, monat);
    if (text.size() == 7) {
        erster = {jahr, monat, 1};
        letzter = monatsende;
        return true;
    }
    if (text[7] != '-' || !zahlLesen(text, 8, 2, tag) || tag < 1 || tag > monatsende.tag) {
        return false;
    }
    erster = letzter = {jahr, monat, tag};
    return true;
}

std::int64_t tagesbeginn(const Kalendertag& tag, const Zeitzone& zone) {
    // Das Ortsdatum waechst mit der Zeit; gesucht ist, wo es tag erreicht. Die Mitternacht in
    // UTC liegt naeher als jeder Versatz, eine Halbierung findet die Sekunde genau.
    const std::int64_t mitte = mitternachtUtc(tag);
    // Invariant of the loop: at davor the local date is still before tag, at erreicht it is not.
    // The 54 hours between them are 194400 seconds, so at most 18 probes leave two neighbouring
    // seconds.
    std::int64_t davor = mitte - kWeiterAlsJederVersatz;
    std::int64_t erreicht = mitte + kWeiterAlsJederVersatz;
    while (erreicht - davor > 1) {
        const std::int64_t probe = davor + (erreicht - davor) / 2;
        const Ortszeit ort = zone.zerlegen(probe);
        if (vor({ort.jahr, ort.monat, ort.tag}, tag)) {
            davor = probe;
        } else {
            erreicht = probe;
        }
    }
    return erreicht;
}

bool Zeitraum::lesen(std::string_view von, std::string_view bis, const Zeitzone& zone,
                     Zeitraum& zeitraum, std::string& fehler) {
    // Filled separately, so that zeitraum keeps its old value when a bound is refused.
    Zeitraum neu;
    Kalendertag erster, letzter;
    if (!von.empty()) {
        if (!grenzeLesen("--von", von, erster, letzter, fehler)) return false;
        neu.erster_ = erster;
        neu.ab_ = tagesbeginn(erster, zone);
    }
    if (!bis.empty()) {
        if (!grenzeLesen("--bis", bis, erster, letzter, fehler)) return false;
        neu.letzter_ = letzter;
        // The upper bound is exclusive: --bis 2026-03 ends where 1 April begins in zone, whatever
        // the length of the last day.
        neu.vor_ = tagesbeginn(folgetag(letzter), zone);
    }
    // Compares days, not texts: --von 2026-03-15 with --bis 2026-03 is valid, since the month ends
    // on the 31st.
    if (neu.erster_ && neu.letzter_ && vor(*neu.letzter_, *neu.erster_)) {
        fehler =
            "--von \"" + std::string(von) + "\" liegt nach --bis \"" + std::string(bis) + "\".";
        return false;
    }
    zeitraum = neu;
    return true;
}

bool Zeitraum::enthaelt(std::int64_t zeit) const {
    return (!ab_ || zeit >= *ab_) && (!vor_ || zeit < *vor_);
}

bool Zeitraum::enthaelt(const Fahrt& fahrt) const {
    if (!begrenzt()) return true;
    const auto zeit = zeitLesen(fahrt.beendet.empty() ? fahrt.angenommen : fahrt.beendet);
    return zeit && enthaelt(*zeit);
}

std::string Zeitraum::beschreibung() const {
    if (erster_ && letzter_) return tagText(*erster_) + " bis " + tagText(*letzter_);
    if (erster_) return "ab " + tagText(*erster_);
    if (letzter_) return "bis " + tagText(*letzter_);
    return {};
}

}  // namespace fuhrlog
