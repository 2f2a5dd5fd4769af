/*
 * Checks that reading a logbook in blocks gives the same result as reading it in one pass. zeile
 * and folge build small logbooks record by record; a table adds the cases where blocks can be
 * merged and those where the helper has to read the heads in one pass instead. Each content is
 * read once as the reference and then with eight block sizes, comparing the reading and the trips
 * in order.
 */
#include "fahrtenbuch/kern/abschnitte.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fahrtenbuch/tests/abschnittsweise.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "fahrtenbuch/tests/vergleich.h"

namespace fuhrlog {
namespace {

// The number also goes into the seconds, the place and the revenue, so swapped or lost records
// show up in the comparison: seq 5 gives second 15, "Ort5" or 500 cents. 10 + seq % 50 stays
// between 10 and 59 and thus has two digits.
std::string zeile(std::uint64_t seq, std::string_view art, std::string_view sid = "ab") {
    std::string text = "{\"v\":1,\"sid\":\"" + std::string(sid) +
                       "\",\"seq\":" + std::to_string(seq) +
                       ",\"zeit\":\"2026-02-03T04:05:" + std::to_string(10 + seq % 50) +
                       "Z\",\"art\":\"" + std::string(art) + "\"";
    if (art == "auftrag") {
        text += ",\"von\":\"Ort" + std::to_string(seq) +
                "\",\"nach\":\"Wien\",\"ladung\":\"Holz\",\"masseKg\":100,\"karte\":\"ats/1.5\"";
    } else if (art == "abgeliefert") {
        text += ",\"streckeKm\":12.5,\"fahrzeitMinuten\":4,\"erloesCents\":" +
                std::to_string(seq * 100) + ",\"schadenProzent\":0.5";
    }
    return text + "}\n";
}

// Die Zeilen nacheinander, seq ab 1; "-" ist eine Leerzeile.
std::string folge(std::initializer_list<std::string_view> arten) {
    // A blank line takes no number, so the records around it stay consecutive: "auftrag", "-",
    // "tanken" get 1 and 2.
    std::string text;
    std::uint64_t seq = 0;
    for (std::string_view art : arten) text += art == "-" ? std::string(" \n") : zeile(++seq, art);
    return text;
}

// Jede Blockgroesse muss dieselbe Lesung und dieselben Fahrten ergeben wie das Lesen am Stueck;
// eine Datei, die das Plug-in annimmt und deren Grenzen stimmen, bleibt dabei in Bloecken.
TEST(Abschnitte, WieAmStueck) {
    // inBloecken is the expected answer of blockkoepfeZusammenfuehren: false where the merge must
    // decline and koepfeInAbschnitten reads instead. The trips have to match in both cases.
    struct Fall {
        const char* name;
        std::string inhalt;
        bool inBloecken;
    };
    const std::string jahr = beispiel::imSpeicher(beispiel::halbesJahr(true));
    const Fall faelle[] = {
        {"halbes Jahr mit Rest", jahr + "{\"v\":1,\"sid\":\"5c0e", true},
        {"offene ueber Grenzen",
         folge({"auftrag", "tanken", "-", "tanken", "abgeliefert", "auftrag", "auftrag", "-",
                "abgebrochen", "abgeliefert", "tanken", "auftrag"}),
         true},
        {"Abschluesse ohne Auftrag", folge({"abgeliefert", "abgebrochen", "auftrag"}), true},
        {"nur Leerzeilen und Rest", " \n\n\n{\"v\"", true},
        {"leer", "", true},
        {"abgelehnt in der Mitte",
         folge({"auftrag", "abgeliefert", "auftrag"}) + "{kaputt}\n" + folge({"auftrag"}), false},
        {"Nummer faellt zurueck",
         folge({"auftrag", "abgeliefert", "auftrag"}) + zeile(2, "abgebrochen"), false},
        {"Nummer 0 zweimal", zeile(0, "auftrag") + zeile(0, "abgebrochen"), true},
        {"zweite Kennung",
         folge({"auftrag", "abgeliefert"}) + zeile(7, "auftrag", "cd") + zeile(8, "abgebrochen"),
         false},
        {"groesste Nummer", zeile(5, "auftrag") + zeile(18446744073709551615u, "abgebrochen"),
         false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::vector<Fahrt> amStueck;
        const Lesung lesung =
            fahrtenLesen(fall.inhalt, [&](const Fahrt& f) { amStueck.push_back(f); });
        // With one byte, block borders fall inside records; 1 MiB leaves few borders or none.
        for (const std::uint64_t groesse : {1u, 3u, 40u, 97u, 151u, 400u, 4096u, 1u << 20}) {
            SCOPED_TRACE(groesse);
            const test::Abschnittslesung ergebnis = test::abschnittsweise(fall.inhalt, groesse);
            EXPECT_TRUE(ergebnis.ganz);
            EXPECT_EQ(ergebnis.inBloecken, fall.inBloecken);
            gleicheLesung(ergebnis.lesung, lesung);
            // Ends the test on a difference, because the loop below indexes both lists with the
            // same i.
            ASSERT_EQ(ergebnis.fahrten.size(), amStueck.size());
            for (std::size_t i = 0; i < amStueck.size(); ++i)
                gleicheFahrt(ergebnis.fahrten[i], amStueck[i]);
        }
    }
}

}  // namespace
}  // namespace fuhrlog
