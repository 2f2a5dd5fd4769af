/*
 * Converts between the plug-in's time text, seconds since 1970 and calendar fields, and forms
 * month keys and offset names. zeitLesen and kalenderSekunden reach seconds through tageAusDatum,
 * and utcZerlegen goes the opposite way. Both directions count years from March, which puts the
 * leap day at the end. versaetzeImZeitraum samples a zone for its offsets, and zonenName joins
 * such a list into a label.
 */
#include "fahrtenbuch/kern/zeit.h"

#include <algorithm>

namespace fuhrlog {

namespace {

constexpr std::int64_t kTag = 86400;

// Tage seit 1970-01-01 nach dem gregorianischen Kalender (Howard Hinnant, days_from_civil).
std::int64_t tageAusDatum(std::int64_t jahr, int monat, int tag) {
    // January and February belong to the previous March-based year.
    jahr -= monat <= 2 ? 1 : 0;
    const std::int64_t aera = (jahr >= 0 ? jahr : jahr - 399) / 400;
    const std::int64_t jahrDerAera = jahr - aera * 400;
    const int m = monat > 2 ? monat - 3 : monat + 9;
    // The fraction gives the days before month m, counted from March as 0: 31 for April, 61 for
    // May.
    const std::int64_t tagDesJahres = (153 * m + 2) / 5 + tag - 1;
    const std::int64_t tagDerAera =
        jahrDerAera * 365 + jahrDerAera / 4 - jahrDerAera / 100 + tagDesJahres;
    // 400 years have 146097 days; 719468 is the day number of 1970-01-01 counted from 1 March of
    // year 0, so that date yields 0.
    return aera * 146097 + tagDerAera - 719468;
}

bool schaltjahr(int jahr) {
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

// monat must be 1 to 12, as it indexes the table; zeitLesen tests the month before calling.
int tageImMonat(int jahr, int monat) {
    constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monat == 2 && schaltjahr(jahr) ? 29 : tage[monat - 1];
}

}  // namespace

Ortszeit UtcZone::zerlegen(std::int64_t sekunden) const {
    return utcZerlegen(sekunden);
}

std::optional<std::int64_t> zeitLesen(std::string_view text) {
    // Jeder Datensatz geht hier zweimal durch; darum ohne Schleife und ohne Umweg.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    // Characters below "0" wrap to huge unsigned values, so the single test against 9 rejects them
    // too.
    const auto ziffer = [text](std::size_t stelle) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[stelle])) - unsigned{'0'};
    };
    const unsigned z[14] = {ziffer(0),  ziffer(1),  ziffer(2),  ziffer(3),  ziffer(5),
                            ziffer(6),  ziffer(8),  ziffer(9),  ziffer(11), ziffer(12),
                            ziffer(14), ziffer(15), ziffer(17), ziffer(18)};
    for (const unsigned wert : z) {
        if (wert > 9) return std::nullopt;
    }
    const int jahr = static_cast<int>(z[0] * 1000 + z[1] * 100 + z[2] * 10 + z[3]);
    const int monat = static_cast<int>(z[4] * 10 + z[5]);
    const int tag = static_cast<int>(z[6] * 10 + z[7]);
    const int stunde = static_cast<int>(z[8] * 10 + z[9]);
    const int minute = static_cast<int>(z[10] * 10 + z[11]);
    const int sekunde = static_cast<int>(z[12] * 10 + z[13]);
    // Second 60 is accepted for leap seconds and runs into the next minute: 23:59:60 equals
    // 00:00:00 of the following day.
    if (monat < 1 || monat > 12 || tag < 1 || tag > tageImMonat(jahr, monat) || stunde > 23 ||
        minute > 59 || sekunde > 60)
        return std::nullopt;
    return tageAusDatum(jahr, monat, tag) * kTag + stunde * 3600 + minute * 60 + sekunde;
}

Ortszeit utcZerlegen(std::int64_t sekunden) {
    // Zur negativen Unendlichkeit hin teilen, damit Zeiten vor 1970 richtig zerfallen.
    std::int64_t tage = sekunden / kTag;
    std::int64_t rest = sekunden % kTag;
    // For -1 the remainder becomes 86399 and the day -1, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kTag;
        --tage;
    }
    // civil_from_days
    const std::int64_t z = tage + 719468;
    const std::int64_t aera = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t tagDerAera = z - aera * 146097;
    // The corrections take out leap days before dividing. Day 1460, a 29 February, gives 1459 /
    // 365 = 3; without them it would slip into year 4.
    const std::int64_t jahrDerAera =
        (tagDerAera - tagDerAera / 1460 + tagDerAera / 36524 - tagDerAera / 146096) / 365;
    const std::int64_t tagDesJahres =
        tagDerAera - (365 * jahrDerAera + jahrDerAera / 4 - jahrDerAera / 100);
    const std::int64_t mp = (5 * tagDesJahres + 2) / 153;
    // versatzMinuten is not set here; TagesweiseZone fills it in afterwards.
    Ortszeit zeit;
    zeit.tag = static_cast<int>(tagDesJahres - (153 * mp + 2) / 5 + 1);
    zeit.monat = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    zeit.jahr = static_cast<int>(jahrDerAera + aera * 400 + (zeit.monat <= 2 ? 1 : 0));
    zeit.stunde = static_cast<int>(rest / 3600);
    zeit.minute = static_cast<int>(rest / 60 % 60);
    zeit.sekunde = static_cast<int>(rest % 60);
    return zeit;
}

// Ignores versatzMinuten and reads the fields as UTC; for local fields the caller subtracts the
// offset, as monatsgrenzenSetzen does.
std::int64_t kalenderSekunden(const Ortszeit& zeit) {
    return tageAusDatum(zeit.jahr, zeit.monat, zeit.tag) * kTag + zeit.stunde * 3600 +
           zeit.minute * 60 + zeit.sekunde;
}

std::string monatsSchluessel(const Ortszeit& zeit) {
    // The text must match kUnbekannterMonat, by which the statistics recognise and sort this row.
    if (zeit.jahr < 0 || zeit.jahr > 9999) return "unbekannt";
    // Adding 10000 and dropping the first digit pads the year: 24 becomes "0024".
    std::string schluessel = std::to_string(10000 + zeit.jahr).substr(1);
    schluessel += zeit.monat < 10 ? "-0" : "-";
    schluessel += std::to_string(zeit.monat);
    return schluessel;
}

std::string versatzName(int versatzMinuten) {
    if (versatzMinuten == 0) return "UTC";
    // Splitting the absolute value keeps the sign out of the minutes: -210 gives "UTC-3:30", 65
    // gives "UTC+1:05".
    const int betrag = versatzMinuten < 0 ? -versatzMinuten : versatzMinuten;
    std::string name = versatzMinuten < 0 ? "UTC-" : "UTC+";
    name += std::to_string(betrag / 60);
    if (betrag % 60 != 0) {
        name += betrag % 60 < 10 ? ":0" : ":";
        name += std::to_string(betrag % 60);
    }
    return name;
}

std::vector<int> versaetzeImZeitraum(const Zeitzone& zone, std::int64_t von, std::int64_t bis) {
    std::vector<int> versaetze;
    const auto merken = [&](std::int64_t zeit) {
        const int versatz = zone.zerlegen(zeit).versatzMinuten;
        if (std::find(versaetze.begin(), versaetze.end(), versatz) == versaetze.end()) {
            versaetze.push_back(versatz);
        }
    };
    merken(von);
    // Eine Probe je Tag, ueber mehr als ein Jahr eine je Woche: jede Sommerzeit dauert Monate.
    // Hoechstens 20.000 Proben, bei verbogenen Zeiten entsprechend weniger.
    const std::int64_t schritt =
        std::max<std::int64_t>(bis - von > 366 * kTag ? 7 * kTag : kTag, (bis - von) / 20000);
    // The step is at least one day, so the loop advances. It can jump past the end, hence the
    // separate probe of bis.
    for (std::int64_t zeit = von; zeit < bis; zeit += schritt) merken(zeit);
    merken(bis);
    std::sort(versaetze.begin(), versaetze.end());
    return versaetze;
}

// Keeps the given order: 60 and 120 become "UTC+1/UTC+2".
std::string zonenName(const std::vector<int>& versaetze) {
    if (versaetze.empty()) return "UTC";
    std::string name;
    for (const int versatz : versaetze) {
        if (!name.empty()) name += '/';
        name += versatzName(versatz);
    }
    return name;
}

}  // namespace fuhrlog
