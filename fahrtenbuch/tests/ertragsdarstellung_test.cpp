/*
 * Checks the German text for units, rates and total times, and then the layout of a whole earnings
 * table. The table test appends to a string, splits it into lines and measures these in
 * characters, so that umlauts and arrows count as one column. It compares the data rows word for
 * word, so a change to a column width or to the number format shows up here.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "fahrtenbuch/darstellung/einheiten.h"
#include "fahrtenbuch/darstellung/ertragstext.h"
#include "fahrtenbuch/darstellung/zahlen.h"

namespace fuhrlog {
namespace {

TEST(Einheiten, MeilenUndPfundNurFuerAtsOhneMetrisch) {
    EXPECT_EQ(einheitenFuer("ats", false), Einheiten::meilenUndPfund);
    EXPECT_EQ(einheitenFuer("ats", true), Einheiten::metrisch);
    for (const char* spiel : {"eut2", "", "atsx", "ATS"}) {
        EXPECT_EQ(einheitenFuer(spiel, false), Einheiten::metrisch) << spiel;
    }
}

TEST(Einheiten, UmrechnungUndSchreibweise) {
    const Einheiten mi = Einheiten::meilenUndPfund;
    const Einheiten km = Einheiten::metrisch;
    EXPECT_EQ(streckeText(1609.344, mi), "1.000,0 mi");
    EXPECT_EQ(streckeText(1609.344, km), "1.609,3 km");
    EXPECT_EQ(masseText(16192, mi), "35.697 lb");
    EXPECT_EQ(masseText(16192, km), "16.192 kg");
    // 1.000 EUR auf 400 km; je Meile das 1,609344-fache.
    const Satz satz{400.0, 100000};
    EXPECT_EQ(satzText(satz, km, "EUR"), "2,50 EUR/km");
    EXPECT_EQ(satzText(satz, mi, "USD"), "4,02 USD/mi");
    EXPECT_EQ(satzText(satz, km, ""), "2,50 je km");
    // Without a distance there is no rate: a dash appears instead of a division by zero.
    EXPECT_EQ(satzText(Satz{0.0, 500}, km, "EUR"), "-");
}

TEST(Zahlen, GesamtdauerAbHundertStundenInTagen) {
    EXPECT_EQ(gesamtdauerDeutsch(99 * 60 + 59), "99 h 59 min");
    EXPECT_EQ(gesamtdauerDeutsch(100 * 60), "4 Tage 4 h");
    EXPECT_EQ(gesamtdauerDeutsch(2300 * 60 + 57), "95 Tage 20 h");
    EXPECT_EQ(gesamtdauerDeutsch(-(2300 * 60 + 57)), "-95 Tage 20 h");
    EXPECT_EQ(gesamtdauerDeutsch(24'000 * 60), "1.000 Tage 0 h");
}

// Zeichen, nicht Bytes.
std::size_t spalten(const std::string& zeile) {
    std::size_t zahl = 0;
    // In UTF-8 the follow-on bytes have the form 10xxxxxx and are skipped: the bytes c3 bc of one
    // umlaut count as 1, the three bytes of the arrow too.
    for (const char c : zeile) zahl += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    return zahl;
}

// Die Summen eines langen Spielerlebens und ein langer Name mit Umlauten passen in 80 Spalten; der
// Name steht dann allein ueber seinen Zahlen.
TEST(Text, ErtraegeInAchtzigSpalten) {
    Ertragszeile kurz;
    kurz.name = "Hamburg \xe2\x86\x92 Wien";
    // 98765432100 cents over 98765432.1 km give 1000 cents per km, the 10,00 in the last column.
    kurz.ertrag = {123'456, 98'765'432.1, 987'654'321'00, {98'765'432.1, 987'654'321'00}};
    Ertragszeile lang = kurz;
    lang.name = "D\xc3\xbcsseldorf Hauptgüterbahnhof \xe2\x86\x92 G\xc3\xb6teborg";
    std::string text;
    ertraegeAnhaengen(text, "Eintraeglichste Strecken", {kurz, lang}, Einheiten::metrisch, "EUR");
    std::istringstream zeilen(text);
    std::vector<std::string> alle;
    for (std::string zeile; std::getline(zeilen, zeile);) {
        EXPECT_LE(spalten(zeile), 80u) << zeile;
        alle.push_back(zeile);
    }
    // The fixed indices below need six lines; the first three are checked for width only.
    ASSERT_EQ(alle.size(), 6u);
    const std::string zahlen = "123.456    987.654.321  98.765.432,1    10,00";
    EXPECT_EQ(alle[3], "  1. Hamburg \xe2\x86\x92 Wien               " + zahlen);
    EXPECT_EQ(alle[4], "  2. " + lang.name);
    // The 34 blanks equal the 5 columns of the number plus the padded name in the short row; with
    // 45 columns of figures the row is 79 wide.
    EXPECT_EQ(alle[5], std::string(34, ' ') + zahlen);
}

}  // namespace
}  // namespace fuhrlog
