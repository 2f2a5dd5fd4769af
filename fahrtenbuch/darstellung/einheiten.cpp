/*
 * Converts the kilometres and kilograms of the logbook into the units on display and sets them as
 * German text. einheitenFuer makes the choice from the game and the caller's wish; its result is
 * passed into the other functions, which keep no state of their own. The rate functions build on
 * one another: satzText joins what satzZahl and satzEinheit return.
 */
#include "fahrtenbuch/darstellung/einheiten.h"

#include "ablage/ablage.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {

// Metric is also the answer for a game that spielSuchen does not find. The null test has to come
// before meilenUndPfund is read.
Einheiten einheitenFuer(std::string_view spiel, bool metrisch) {
    const BekanntesSpiel* bekannt = spielSuchen(spiel);
    if (metrisch || bekannt == nullptr || !bekannt->meilenUndPfund) return Einheiten::metrisch;
    return Einheiten::meilenUndPfund;
}

std::string_view streckenEinheit(Einheiten einheiten) {
    return einheiten == Einheiten::meilenUndPfund ? "mi" : "km";
}

std::string_view masseEinheit(Einheiten einheiten) {
    return einheiten == Einheiten::meilenUndPfund ? "lb" : "kg";
}

double streckeUmgerechnet(double km, Einheiten einheiten) {
    return einheiten == Einheiten::meilenUndPfund ? km / kKmJeMeile : km;
}

double masseUmgerechnet(double kg, Einheiten einheiten) {
    return einheiten == Einheiten::meilenUndPfund ? kg / kKgJePfund : kg;
}

std::string streckeZahl(double km, Einheiten einheiten) {
    return kommazahlDeutsch(streckeUmgerechnet(km, einheiten), 1);
}

std::string streckeText(double km, Einheiten einheiten) {
    return streckeZahl(km, einheiten).append(" ").append(streckenEinheit(einheiten));
}

std::string masseText(std::int64_t kg, Einheiten einheiten) {
    if (einheiten == Einheiten::metrisch) return ganzzahlDeutsch(kg) + " kg";
    // Only pounds pass through double: 1000 kg / 0.45359237 gives 2204.6, shown without decimals.
    return kommazahlDeutsch(masseUmgerechnet(static_cast<double>(kg), einheiten), 0) + " lb";
}

std::string satzZahl(const Satz& satz, Einheiten einheiten) {
    const auto jeKm = satz.centsJeKm();
    if (!jeKm) return "-";
    // Je Meile steckt mehr Erloes als je km: der Faktor gehoert in den Zaehler.
    const double jeEinheit = einheiten == Einheiten::meilenUndPfund ? *jeKm * kKmJeMeile : *jeKm;
    // Cents become whole currency units last: 1680 cents per km are 2703.7 cents per mile, so
    // about 27.04.
    return kommazahlDeutsch(jeEinheit / 100, 2);
}

std::string satzEinheit(Einheiten einheiten, std::string_view waehrung) {
    if (waehrung.empty()) return std::string("je ").append(streckenEinheit(einheiten));
    return std::string(waehrung).append("/").append(streckenEinheit(einheiten));
}

std::string satzText(const Satz& satz, Einheiten einheiten, std::string_view waehrung) {
    const std::string zahl = satzZahl(satz, einheiten);
    // A formatted number has digits, so "-" can only mean a missing rate; it stands without a
    // unit.
    if (zahl == "-") return zahl;
    return zahl + " " + satzEinheit(einheiten, waehrung);
}

}  // namespace fuhrlog
