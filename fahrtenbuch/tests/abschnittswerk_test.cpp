// Zeilenwerk, Datenwerk und die Beiarbeiten: auf mehreren Threads dieselben Bytes in derselben
// Reihenfolge wie Fahrt fuer Fahrt auf einem.
#include "fahrtenbuch/befehle/abschnittswerk.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "fahrtenbuch/befehle/beiarbeiten.h"
#include "fahrtenbuch/befehle/datenwerk.h"
#include "fahrtenbuch/befehle/ortszeit.h"
#include "fahrtenbuch/befehle/zeilenwerk.h"
#include "fahrtenbuch/darstellung/csv.h"
#include "fahrtenbuch/darstellung/html_fahrten.h"
#include "fahrtenbuch/kern/fahrten.h"
#include "fahrtenbuch/tests/abschnittsweise.h"
#include "fahrtenbuch/tests/beispiel.h"
#include "fahrtenbuch/tests/vergleich.h"

namespace fuhrlog {
namespace {

using test::ausDemSpeicher;

// Viele kleine Abschnitte, lange und boese Namen aus grenzfaelle, dazu ein Abschluss ohne
// Auftrag, ein Auftrag mit einer Zeit anderer Form (das Plug-in nimmt jeden Text) und ein neuer
// Name ganz am Ende.
std::string gemischtesFahrtenbuch() {
    // The added trips come after the last time of grenzfaelle: first an ending one hour later,
    // then a hand-made order.
    std::vector<beispiel::Schritt> schritte = beispiel::grenzfaelle();
    const std::int64_t zeit = schritte.back().sekunden + 3600;
    schritte.push_back(beispiel::abbruch(zeit));
    std::string inhalt = beispiel::imSpeicher(schritte);
    // Starting at size - 2 skips the line break that ends the text, so the break found is the one
    // before the last record. With a single record rfind gives npos, and npos + 1 is 0, again its
    // start.
    const std::size_t letzte = inhalt.rfind('\n', inhalt.size() - 2) + 1;
    // A copy of the last record keeps its stream id; with the next number the new line continues
    // the same stream.
    nlohmann::json zeile = nlohmann::json::parse(inhalt.substr(letzte));
    zeile["seq"] = zeile["seq"].get<std::uint64_t>() + 1;
    zeile["zeit"] = "gestern <abend>";
    zeile["art"] = "auftrag";
    zeile["von"] = "Ein Ort mit einem langen Namen";
    zeile["nach"] = "Wien";
    zeile["ladung"] = "Holz";
    zeile["masseKg"] = 7;
    zeile["karte"] = "eut2/1.49";
    return inhalt + zeile.dump() + "\n";
}

// Reads the heads on the given number of threads and returns the sections for fahrtenVerteilt.
// More than 20 sections are required, since a logbook in one piece would prove nothing about
// order. EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::vector<Abschnitt> inAbschnitten(const std::string& inhalt, std::size_t threads) {
    std::vector<Abschnitt> abschnitte;
    const Lesung lesung =
        koepfeVerteilt(ausDemSpeicher(inhalt), inhalt.size(), threads, abschnitte, 997);
    EXPECT_TRUE(lesung.brauchbar);
    EXPECT_GT(abschnitte.size(), 20u);
    return abschnitte;
}

// The reference takes the trips one by one through FahrtenDaten. The same class is then filled by
// Datenwerk with one and with four threads, and the finished text must match byte for byte, not
// just in its count.
TEST(Datenwerk, GibtAufMehrerenThreadsDenselbenBlockWieFahrtFuerFahrt) {
    const std::string inhalt = gemischtesFahrtenbuch();
    const Zeitzone& zone = rechnerZeitzone();
    FahrtenDaten einzeln(zone);
    fahrtenLesen(inhalt, [&einzeln](const Fahrt& f) { einzeln.aufnehmen(f); });
    std::string soll;
    einzeln.anhaengen(soll, "EUR");
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        // Fresh for each number of threads, as the trips of the previous pass would otherwise be
        // counted again.
        FahrtenDaten daten(zone);
        Datenwerk werk(daten, zone);
        ASSERT_TRUE(fahrtenVerteilt(ausDemSpeicher(inhalt), inAbschnitten(inhalt, threads), threads,
                                    {}, werk));
        std::string ist;
        daten.anhaengen(ist, "EUR");
        EXPECT_EQ(daten.anzahl(), einzeln.anzahl());
        // Compared inside EXPECT_TRUE so that a difference prints the two sizes and not two long
        // texts.
        EXPECT_TRUE(ist == soll) << threads << " Threads: " << ist.size() << " statt "
                                 << soll.size();
    }
}

// Mit einem Ziel gehen die Zeilen gleich dorthin, in der Reihenfolge des Lesens, und bleiben
// nicht im Speicher; die Namen sind dieselben.
TEST(Datenwerk, GibtDieZeilenDerReiheNachAnsZiel) {
    const std::string inhalt = gemischtesFahrtenbuch();
    const Zeitzone& zone = rechnerZeitzone();
    FahrtenDaten einzeln(zone);
    fahrtenLesen(inhalt, [&einzeln](const Fahrt& f) { einzeln.aufnehmen(f); });
    std::string soll;
    // Returning true tells the caller that the piece was taken.
    einzeln.zeilenAusgeben([&soll](std::string_view stueck) {
        soll += stueck;
        return true;
    });
    FahrtenDaten daten(zone);
    // zeilenAusgeben delivers the rows with their brackets, the target gets them without; the test
    // adds both so that the texts can be compared.
    std::string ist = "[";
    std::size_t stuecke = 0;
    const Schreibziel ziel = [&](std::string_view stueck) {
        ist += stueck;
        ++stuecke;
        return true;
    };
    Datenwerk werk(daten, zone, &ziel);
    ASSERT_TRUE(fahrtenVerteilt(ausDemSpeicher(inhalt), inAbschnitten(inhalt, 4), 4, {}, werk));
    ist += "]";
    EXPECT_TRUE(werk.heil());
    // Many pieces show that the rows arrive bit by bit and not as one block at the end.
    EXPECT_GT(stuecke, 20u);
    EXPECT_TRUE(ist == soll) << ist.size() << " statt " << soll.size();
    EXPECT_EQ(daten.meta("EUR"), einzeln.meta("EUR"));
    // What stays in daten must be less than a quarter of the rows, or they would have been kept in
    // memory after all.
    EXPECT_LT(daten.groesse(), soll.size() / 4);
}

// Die letzten Fahrten, aus den letzten Abschnitten noch einmal gelesen, sind die des Lesens am
// Stueck, auch wenn sie ueber mehrere Abschnitte reichen, und mit einem Zeitraum die letzten in
// ihm.
TEST(Letztearbeit, WieLetzteFahrtenAmStueck) {
    // Letztearbeit works in two steps: the distributed pass comes first, then nachlesen reads from
    // the sections again. The order matters, since neuesteZuerst is asked only after both. Both
    // need the same sections and the same period.
    const std::string inhalt = gemischtesFahrtenbuch();
    const Lesefunktion lesen = ausDemSpeicher(inhalt);
    const std::vector<Abschnitt> abschnitte = inAbschnitten(inhalt, 4);
    Zeitraum bisMaerz;
    std::string fehler;
    ASSERT_TRUE(Zeitraum::lesen("", "2026-03", rechnerZeitzone(), bisMaerz, fehler)) << fehler;
    for (const Zeitraum& zeitraum : {Zeitraum{}, bisMaerz}) {
        // No place at all, fewer places than trips in a section may need, several sections' worth,
        // and a number far above the small logbook.
        for (const std::size_t plaetze :
             {std::size_t{0}, std::size_t{7}, std::size_t{300}, std::size_t{100000}}) {
            SCOPED_TRACE(plaetze);
            LetzteFahrten soll(plaetze);
            fahrtenLesen(inhalt, [&](const Fahrt& f) {
                if (zeitraum.enthaelt(f)) soll.aufnehmen(f);
            });
            Letztearbeit ist(plaetze);
            ASSERT_TRUE(fahrtenVerteilt(lesen, abschnitte, 4, zeitraum, ist));
            ASSERT_TRUE(ist.nachlesen(lesen, abschnitte, zeitraum));
            // The total counts the trips of the period and not only those kept, so it must agree
            // even with 0 places.
            EXPECT_EQ(ist.gesamt(), soll.gesamt());
            const std::vector<Fahrt> a = ist.neuesteZuerst();
            const std::vector<Fahrt> b = soll.neuesteZuerst();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) gleicheFahrt(a[i], b[i]);
        }
    }
}

// Runs both row formats with and without a period, four combinations in all. The period is open at
// the end, from April 2026 in the zone of the computer, so the filter has to drop trips at the
// front.
TEST(Zeilenwerk, GibtAufMehrerenThreadsDieZeilenInDerReihenfolge) {
    const std::string inhalt = beispiel::imSpeicher(beispiel::grenzfaelle());
    const Lesefunktion lesen = ausDemSpeicher(inhalt);
    const Zeitzone& zone = rechnerZeitzone();
    Zeitraum zeitraum;
    std::string fehler;
    ASSERT_TRUE(Zeitraum::lesen("2026-04", "", zone, zeitraum, fehler)) << fehler;
    for (const bool tabelle : {false, true}) {
        for (const Zeitraum& raum : {Zeitraum{}, zeitraum}) {
            std::string soll;
            fahrtenLesen(inhalt, [&](const Fahrt& f) {
                // The reference filters here by hand; in the distributed run fahrtenVerteilt gets
                // the period and does it.
                if (!raum.enthaelt(f)) return;
                if (tabelle) {
                    tabellenZeileAnhaengen(soll, f, zone);
                } else {
                    csvZeileAnhaengen(soll, f);
                }
            });
            const std::vector<Abschnitt> abschnitte = inAbschnitten(inhalt, 4);
            std::string ist;
            const Schreibziel schreiben = [&ist](std::string_view stueck) {
                ist += stueck;
                return true;
            };
            Zeilenwerk werk(zone, tabelle, schreiben);
            ASSERT_TRUE(fahrtenVerteilt(lesen, abschnitte, 4, raum, werk));
            // heil is asked after the run, as a failed write would otherwise show only as missing
            // text.
            EXPECT_TRUE(werk.heil());
            EXPECT_TRUE(ist == soll)
                << (tabelle ? "Tabelle: " : "CSV: ") << ist.size() << " statt " << soll.size();
        }
    }
}

}  // namespace
}  // namespace fuhrlog
