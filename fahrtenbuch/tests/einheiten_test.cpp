/*
 * Pins down which units einheitenFuer picks for a game and the exact German text, with a dot for
 * thousands and a comma for decimals, that the formatting functions make from kilometres,
 * kilograms, cents and minutes.
 */
#include "fahrtenbuch/darstellung/einheiten.h"

#include <gtest/gtest.h>

#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {
namespace {

TEST(Einheiten, MeilenUndPfundNurFuerAtsOhneMetrisch) {
    EXPECT_EQ(einheitenFuer("ats", false), Einheiten::meilenUndPfund);
    EXPECT_EQ(einheitenFuer("ats", true), Einheiten::metrisch);
    // The match is exact: a longer or upper-case name falls back to metric, as does the empty one.
    for (const char* spiel : {"eut2", "", "atsx", "ATS"}) {
        EXPECT_EQ(einheitenFuer(spiel, false), Einheiten::metrisch) << spiel;
    }
}

TEST(Einheiten, UmrechnungUndSchreibweise) {
    const Einheiten mi = Einheiten::meilenUndPfund;
    const Einheiten km = Einheiten::metrisch;
    EXPECT_EQ(streckeText(1609.344, mi), "1.000,0 mi");
    EXPECT_EQ(streckeText(1609.344, km), "1.609,3 km");
    // 16192 kg times 2.20462 is about 35697.2, shown in whole pounds.
    EXPECT_EQ(masseText(16192, mi), "35.697 lb");
    EXPECT_EQ(masseText(16192, km), "16.192 kg");
    // 1.000 EUR auf 400 km; je Meile das 1,609344-fache.
    const Satz satz{400.0, 100000};
    EXPECT_EQ(satzText(satz, km, "EUR"), "2,50 EUR/km");
    EXPECT_EQ(satzText(satz, mi, "USD"), "4,02 USD/mi");
    EXPECT_EQ(satzText(satz, km, ""), "2,50 je km");
    EXPECT_EQ(satzText(Satz{0.0, 500}, km, "EUR"), "-");
}

TEST(Zahlen, GesamtdauerAbHundertStundenInTagen) {
    EXPECT_EQ(gesamtdauerDeutsch(99 * 60 + 59), "99 h 59 min");
    EXPECT_EQ(gesamtdauerDeutsch(100 * 60), "4 Tage 4 Std.");
    // 2300 h are 95 * 24 + 20; the 57 minutes are dropped, not rounded up to 21 hours.
    EXPECT_EQ(gesamtdauerDeutsch(2300 * 60 + 57), "95 Tage 20 Std.");
    EXPECT_EQ(gesamtdauerDeutsch(-(2300 * 60 + 57)), "-95 Tage 20 Std.");
    EXPECT_EQ(gesamtdauerDeutsch(24'000 * 60), "1.000 Tage 0 Std.");
}

}  // namespace
}  // namespace fuhrlog
