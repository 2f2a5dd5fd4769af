#include "fahrtenbuch/kern/namenszaehler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace fuhrlog {
namespace {

using Zahlen = std::unordered_map<std::string, std::size_t>;

// Namen jeder Laenge um die Grenze der kurzen Teile, mit beliebigen Bytes und NUL darin, gegen
// eine einfache Zaehlung verglichen: das Zusammensetzen aus ueberlappenden Stuecken darf keine
// zwei Namen verwechseln, und das Wachsen der Tabelle keinen verlieren.
TEST(Namenszaehler, ZaehltWieEineEinfacheTabelle) {
    std::mt19937 zufall(20261223);
    const auto name = [&zufall] {
        const std::size_t laenge = zufall() % (Namenszaehler::kKurz + 12);
        std::string text(laenge, '\0');
        // Wenige Zeichen, damit sich Namen oft nur an einer Stelle unterscheiden.
        for (char& zeichen : text) zeichen = "ab\0\xff"[zufall() % 4];
        return text;
    };
    std::vector<std::pair<std::string, std::string>> vorrat;
    for (int i = 0; i < 3000; ++i) vorrat.emplace_back(name(), zufall() % 4 == 0 ? "" : name());

    Namenszaehler zaehler;
    std::map<std::pair<std::string, std::string>, std::size_t> erwartet;
    // Jedes Paar behaelt die Nummer seines ersten Auftretens, und die Nummern sind dicht.
    std::map<std::pair<std::string, std::string>, std::size_t> nummern;
    for (int i = 0; i < 20000; ++i) {
        const auto& [erster, zweiter] = vorrat[zufall() % vorrat.size()];
        const Namenszaehler::Treffer treffer = zaehler.zaehlen(erster, zweiter);
        const std::size_t nummer = treffer.nummer;
        // Der Ertrag gehoert dem Paar, auch wenn die Tabelle dazwischen waechst.
        ++treffer.ertrag->abgeliefert;
        const auto [stelle, neu] = nummern.try_emplace({erster, zweiter}, nummern.size());
        ASSERT_EQ(nummer, stelle->second) << neu;
        ++erwartet[{erster, zweiter}];
    }
    ASSERT_EQ(zaehler.paare(), nummern.size());
    const std::vector<std::string> namen = zaehler.namen("|");
    const std::vector<std::size_t> anzahlen = zaehler.anzahlen();
    const std::vector<Ertrag> ertraege = zaehler.ertraege();
    for (const auto& [paar, nummer] : nummern) {
        EXPECT_EQ(namen[nummer], paar.first + "|" + paar.second);
        EXPECT_EQ(anzahlen[nummer], erwartet[paar]);
        EXPECT_EQ(ertraege[nummer].abgeliefert, erwartet[paar]);
    }
    Zahlen erwarteteNamen;
    for (const auto& [paar, anzahl] : erwartet)
        erwarteteNamen[paar.first + "|" + paar.second] += anzahl;
    EXPECT_EQ(zaehler.nachNamen("|"), erwarteteNamen);
}

TEST(Namenszaehler, PaareMitGleichemNamenZaehlenZusammen) {
    Namenszaehler strecken;
    strecken.zaehlen("A - B", "C");
    strecken.zaehlen("A", "B - C");
    strecken.zaehlen("A", "B - C");
    strecken.zaehlen("ab", "c");
    strecken.zaehlen("a", "bc");
    // Dasselbe mit Teilen, die nicht mehr in feste Woerter passen.
    const std::string lang(Namenszaehler::kKurz, 'x');
    strecken.zaehlen(lang + "ab", "c");
    strecken.zaehlen(lang + "a", "bc");
    EXPECT_EQ(strecken.nachNamen(" - "), (Zahlen{{"A - B - C", 3},
                                                 {"ab - c", 1},
                                                 {"a - bc", 1},
                                                 {lang + "ab - c", 1},
                                                 {lang + "a - bc", 1}}));

    Namenszaehler ladungen;
    for (const std::string& ladung : {std::string("Holz"), lang + "y", std::string("Holz"),
                                      lang + "y", std::string(), std::string(1, '\0')}) {
        ladungen.zaehlen(ladung);
    }
    EXPECT_EQ(ladungen.nachNamen({}),
              (Zahlen{{"Holz", 2}, {lang + "y", 2}, {"", 1}, {std::string(1, '\0'), 1}}));
}

}  // namespace
}  // namespace fuhrlog
