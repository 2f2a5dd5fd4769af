/*
 * Turns counts, cent amounts, minutes and times into German text. Numbers first become plain
 * digits through fmt, which ignores the locale in these formats; gruppieren then sets the dots,
 * and mitNachkomma adds the comma part. Amounts and durations are split with integer arithmetic on
 * an unsigned magnitude, with the sign put back as text. Currency and game name come from one
 * table lookup through spielSuchen. The functions keep no state between calls, so their order does
 * not matter.
 */
#include "fahrtenbuch/darstellung/zahlen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ablage/ablage.h"
#include "protokoll/meldetext.h"

namespace fuhrlog {

namespace {

// Setzt Punkte zwischen je drei Ziffern eines Textes aus optionalem Minus und Ziffern.
std::string gruppieren(std::string_view ziffern) {
    const bool negativ = !ziffern.empty() && ziffern.front() == '-';
    // The minus must go before counting, or "-123" would come out as "-.123".
    if (negativ) ziffern.remove_prefix(1);
    std::string ergebnis = negativ ? "-" : "";
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        // A dot goes in wherever the digits left are a multiple of three. For "1234567" that holds
        // at i = 1 and i = 4, which gives "1.234.567"; i > 0 prevents a leading dot for "123".
        if (i > 0 && (ziffern.size() - i) % 3 == 0) ergebnis += '.';
        ergebnis += ziffern[i];
    }
    return ergebnis;
}

std::string mitNachkomma(std::string_view vorn, std::string_view hinten) {
    std::string ergebnis = gruppieren(vorn);
    // The decimals are appended ungrouped, however many there are.
    if (!hinten.empty()) ergebnis.append(",").append(hinten);
    return ergebnis;
}

}  // namespace

std::string ganzzahlDeutsch(std::int64_t wert) {
    return gruppieren(fmt::format("{}", wert));
}

std::string ganzzahlDeutsch(std::uint64_t wert) {
    return gruppieren(fmt::format("{}", wert));
}

std::string kommazahlDeutsch(double wert, int stellen) {
    // Infinity and NaN have no digits to group, so a dash stands in for them.
    if (!std::isfinite(wert)) return "-";
    std::string text = fmt::format("{:.{}f}", wert, stellen);
    // -0,0 liest sich wie ein Fehler.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
    const auto punkt = text.find('.');
    // With stellen = 0 fmt writes no point, and the whole text is the integer part.
    if (punkt == std::string::npos) return gruppieren(text);
    return mitNachkomma(std::string_view(text).substr(0, punkt),
                        std::string_view(text).substr(punkt + 1));
}

std::string betragDeutsch(std::int64_t cents) {
    const bool negativ = cents < 0;
    // Betrag ohne Vorzeichen, auch fuer den kleinsten Wert.
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    // The sign is written as text because the integer part can be zero: -5 cents gives "-0" and
    // "05", so "-0,05". Dividing the signed value would lose the minus.
    std::string vorn = fmt::format("{}{}", negativ ? "-" : "", betrag / 100);
    return mitNachkomma(vorn, fmt::format("{:02}", betrag % 100));
}

std::string dauerDeutsch(std::int64_t minuten) {
    const bool negativ = minuten < 0;
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(minuten) : static_cast<std::uint64_t>(minuten);
    // 125 minutes become "2 h 05 min", and -5 become "-0 h 05 min".
    return fmt::format("{}{} h {:02} min", negativ ? "-" : "", ganzzahlDeutsch(betrag / 60),
                       betrag % 60);
}

std::string gesamtdauerDeutsch(std::int64_t minuten) {
    const bool negativ = minuten < 0;
    const std::uint64_t betrag =
        negativ ? 0 - static_cast<std::uint64_t>(minuten) : static_cast<std::uint64_t>(minuten);
    const std::uint64_t stunden = betrag / 60;
    // 5999 minutes are still "99 h 59 min"; 6000 are 100 hours and become "4 Tage 4 h".
    if (stunden < 100) return dauerDeutsch(minuten);
    return fmt::format("{}{} Tage {} h", negativ ? "-" : "", ganzzahlDeutsch(stunden / 24),
                       stunden % 24);
}

std::string mitZahl(std::size_t anzahl, std::string_view einzahl, std::string_view mehrzahl) {
    // The cast selects the unsigned overload, since std::size_t need not be the same type as
    // std::uint64_t. Zero takes the plural.
    return fmt::format("{} {}", ganzzahlDeutsch(static_cast<std::uint64_t>(anzahl)),
                       anzahl == 1 ? einzahl : mehrzahl);
}

Waehrung waehrungDesSpiels(std::string_view spiel) {
    const BekanntesSpiel* bekannt = spielSuchen(spiel);
    // A game missing from the table and a currency other than these two both end as unbekannt,
    // which later yields an empty unit.
    if (bekannt == nullptr) return Waehrung::unbekannt;
    if (bekannt->waehrung == "EUR") return Waehrung::euro;
    if (bekannt->waehrung == "USD") return Waehrung::dollar;
    return Waehrung::unbekannt;
}

std::string_view waehrungsKuerzel(Waehrung waehrung) {
    switch (waehrung) {
        case Waehrung::euro:
            return "EUR";
        case Waehrung::dollar:
            return "USD";
        case Waehrung::unbekannt:
            break;
    }
    return "";
}

std::string_view waehrungsZeichen(Waehrung waehrung) {
    switch (waehrung) {
        case Waehrung::euro:
            return "\u20ac";
        case Waehrung::dollar:
            return "$";
        case Waehrung::unbekannt:
            break;
    }
    return "";
}

std::string betragMitEinheit(std::int64_t cents, std::string_view einheit) {
    // The remainder is also zero for negative whole amounts, so -500 gives "-5", while 550 gives
    // "5,50".
    std::string betrag = cents % 100 == 0 ? ganzzahlDeutsch(cents / 100) : betragDeutsch(cents);
    if (!einheit.empty()) betrag.append(" ").append(einheit);
    return betrag;
}

std::string_view spielName(std::string_view spiel) {
    const BekanntesSpiel* bekannt = spielSuchen(spiel);
    return bekannt != nullptr ? bekannt->name : std::string_view();
}

std::string datumZeitDeutsch(const Ortszeit& zeit) {
    return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}", zeit.tag, zeit.monat, zeit.jahr,
                       zeit.stunde, zeit.minute);
}

std::string zeitDeutsch(std::string_view zeit, const Zeitzone& zone) {
    const auto sekunden = zeitLesen(zeit);
    if (!sekunden) return std::string(zeit);
    return datumZeitDeutsch(zone.zerlegen(*sekunden));
}

std::string zoneFuer(std::string_view erste, std::string_view letzte, const Zeitzone& zone) {
    const auto von = zeitLesen(erste);
    const auto bis = zeitLesen(letzte);
    // If one end is unreadable, the offset at the other end is named; if both are, the offset at
    // second 0.
    if (!von || !bis) return zonenName({zone.zerlegen(von ? *von : bis ? *bis : 0).versatzMinuten});
    // The two times may arrive in reverse order, so they are sorted before the range is queried.
    return zonenName(versaetzeImZeitraum(zone, std::min(*von, *bis), std::max(*von, *bis)));
}

std::string zonenBeschreibung(std::string_view erste, std::string_view letzte,
                              const Zeitzone& zone) {
    const std::string name = zoneFuer(erste, letzte, zone);
    // The type of the zone decides, not its name: a local zone that happens to have offset zero is
    // still labelled as Ortszeit.
    if (dynamic_cast<const UtcZone*>(&zone) != nullptr) return name;
    return "Ortszeit, " + name;
}

std::string konsolenSicher(std::string_view text) {
    return einzeilig(text);
}

}  // namespace fuhrlog
