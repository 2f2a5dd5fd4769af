/*
 * Feeds small hand-built logs, one JSON record per line, to fahrtenLesen and checks both the trips
 * it hands to the callback and the Lesung it returns. An order opens a trip and a delivery or
 * cancellation closes it; the tests cover pairing, missing values, refused files, torn ends and
 * read errors. Further tests hold the result against durchsehen and against a run without a
 * callback, since these ways over the same bytes must agree on the open order. The helpers at the
 * top build the lines and collect the trips.
 */
#include "fahrtenbuch/kern/fahrten.h"

#include <gtest/gtest.h>

#include <vector>

#include "fahrtenbuch/tests/beispiel.h"
#include "fahrtenbuch/tests/vergleich.h"
#include "protokoll/auftragsschluessel.h"

namespace fuhrlog {
namespace {

// rest holds ready JSON members without a leading comma; nothing is escaped here, so callers write
// escapes themselves. The closing newline matters: a line without it counts as an unfinished rest,
// not as a record. The time is the same in each line, so tests that need different times replace
// it afterwards.
std::string zeile(std::uint64_t seq, std::string_view art, std::string_view rest = "") {
    std::string text = "{\"v\":1,\"sid\":\"ab\",\"seq\":" + std::to_string(seq) +
                       ",\"zeit\":\"2026-02-03T04:05:06Z\",\"art\":\"" + std::string(art) + "\"";
    if (!rest.empty()) text += "," + std::string(rest);
    return text + "}\n";
}

// Only the number and the origin vary, so the origin alone tells in the results which order a trip
// came from.
std::string auftragZeile(std::uint64_t seq, std::string_view von) {
    return zeile(
        seq, "auftrag",
        "\"von\":\"" + std::string(von) +
            "\",\"nach\":\"Wien\",\"ladung\":\"Holz\",\"masseKg\":100,\"karte\":\"ats/1.5\"");
}

// The trip arrives by reference and is copied into the vector. lesung is overwritten as a whole,
// so a test may use the same one for several inputs.
std::vector<Fahrt> alleFahrten(std::string_view inhalt, Lesung& lesung) {
    std::vector<Fahrt> fahrten;
    lesung = fahrtenLesen(inhalt, [&](const Fahrt& fahrt) { fahrten.push_back(fahrt); });
    return fahrten;
}

// von stays empty where a closing record had no order before it.
struct Erwartet {
    Ausgang ausgang;
    bool mitAuftrag;
    std::string von;
};

TEST(FahrtenLesen, PaartAuftraegeMitIhremAbschluss) {
    struct Fall {
        const char* name;
        std::string inhalt;
        std::vector<Erwartet> fahrten;
        bool offen;
        std::size_t andere = 0;
    };
    const std::string geliefert = zeile(2, "abgeliefert",
                                        "\"streckeKm\":612.4,\"fahrzeitMinuten\":431,"
                                        "\"erloesCents\":1854000,\"schadenProzent\":2.5");
    // A second order closes the first one as ohneAbschluss, and the order still open at the end is
    // reported as a trip too. A foreign kind such as "tanken" is counted but leaves the open order
    // alone. A closing record uses its order up, so a second one yields a trip without order.
    // Numbers need not start at 1: "ohne Auftrag" begins with 2.
    const Fall faelle[] = {
        {"abgeliefert",
         auftragZeile(1, "A") + geliefert,
         {{Ausgang::abgeliefert, true, "A"}},
         false},
        {"abgebrochen",
         auftragZeile(1, "A") + zeile(2, "abgebrochen"),
         {{Ausgang::abgebrochen, true, "A"}},
         false},
        {"ohne Auftrag",
         geliefert + zeile(3, "abgebrochen"),
         {{Ausgang::abgeliefert, false, ""}, {Ausgang::abgebrochen, false, ""}},
         false},
        {"abgeloest und offen",
         auftragZeile(1, "A") + auftragZeile(2, "B"),
         {{Ausgang::ohneAbschluss, true, "A"}, {Ausgang::offen, true, "B"}},
         true},
        {"fremde Art dazwischen",
         auftragZeile(1, "A") + zeile(2, "tanken") + zeile(3, "abgebrochen"),
         {{Ausgang::abgebrochen, true, "A"}},
         false,
         1},
        {"zweimal abgeschlossen",
         auftragZeile(1, "A") + zeile(2, "abgebrochen") + zeile(3, "abgebrochen"),
         {{Ausgang::abgebrochen, true, "A"}, {Ausgang::abgebrochen, false, ""}},
         false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Lesung lesung;
        const std::vector<Fahrt> fahrten = alleFahrten(fall.inhalt, lesung);
        ASSERT_TRUE(lesung.brauchbar) << lesung.fehler;
        // Stops the case here if the counts differ, because the loop indexes both lists with the
        // same i.
        ASSERT_EQ(fahrten.size(), fall.fahrten.size());
        for (std::size_t i = 0; i < fahrten.size(); ++i) {
            EXPECT_EQ(fahrten[i].ausgang, fall.fahrten[i].ausgang) << i;
            EXPECT_EQ(fahrten[i].mitAuftrag, fall.fahrten[i].mitAuftrag) << i;
            EXPECT_EQ(fahrten[i].von, fall.fahrten[i].von) << i;
        }
        // The open order is kept twice, as a trip in the Lesung and in its Durchsicht; both must
        // be set or empty together.
        EXPECT_EQ(lesung.offenerAuftrag.has_value(), fall.offen);
        EXPECT_EQ(lesung.durchsicht.offenerAuftrag.has_value(), fall.offen);
        EXPECT_EQ(lesung.andereArten.size(), fall.andere);
    }
}

TEST(FahrtenLesen, UebernimmtAuftragUndAblieferungsZahlen) {
    Lesung lesung;
    const auto fahrten = alleFahrten(
        auftragZeile(4, "Hamburg") + zeile(5, "abgeliefert",
                                           "\"streckeKm\":612.4,\"fahrzeitMinuten\":431,"
                                           "\"erloesCents\":-1854000,\"schadenProzent\":2.5"),
        lesung);
    ASSERT_EQ(fahrten.size(), 1u);
    const Fahrt& f = fahrten[0];
    EXPECT_EQ(f.von, "Hamburg");
    EXPECT_EQ(f.nach, "Wien");
    EXPECT_EQ(f.ladung, "Holz");
    EXPECT_EQ(f.masseKg, 100);
    EXPECT_EQ(f.karte, "ats/1.5");
    // These count lines of the file from 1 and are not the record numbers, which are 4 and 5 here.
    EXPECT_EQ(f.auftragZeile, 1u);
    EXPECT_EQ(f.abschlussZeile, 2u);
    EXPECT_EQ(f.angenommen, "2026-02-03T04:05:06Z");
    EXPECT_EQ(f.beendet, "2026-02-03T04:05:06Z");
    EXPECT_DOUBLE_EQ(*f.werte.streckeKm, 612.4);
    EXPECT_EQ(*f.werte.fahrzeitMinuten, 431);
    EXPECT_EQ(*f.werte.erloesCents, -1854000);
    EXPECT_DOUBLE_EQ(*f.werte.schadenProzent, 2.5);
    EXPECT_TRUE(f.werte.vollstaendig());
}

// Das Plug-in prueft die Zahlen einer Ablieferung nicht; fehlende und falsche bleiben leer.
TEST(FahrtenLesen, FehlendeOderFalscheZahlenBleibenLeer) {
    Lesung lesung;
    // Three ways to have no value: wrong type, missing member and null. None of them makes the
    // file unusable or loses the trip. A fractional mass is cut, not rounded: 12.7 becomes 12.
    const auto fahrten = alleFahrten(
        zeile(1, "auftrag", "\"masseKg\":12.7") +
            zeile(2, "abgeliefert",
                  "\"streckeKm\":\"weit\",\"erloesCents\":\"viel\",\"schadenProzent\":null"),
        lesung);
    ASSERT_EQ(fahrten.size(), 1u);
    EXPECT_EQ(fahrten[0].masseKg, 12);
    EXPECT_EQ(fahrten[0].von, "");
    EXPECT_FALSE(fahrten[0].werte.streckeKm);
    EXPECT_FALSE(fahrten[0].werte.fahrzeitMinuten);
    EXPECT_FALSE(fahrten[0].werte.erloesCents);
    EXPECT_FALSE(fahrten[0].werte.schadenProzent);
    EXPECT_FALSE(fahrten[0].werte.vollstaendig());
}

TEST(FahrtenLesen, AbgelehnteDateiLiefertDieFahrtenDavor) {
    // The numbers run 1, 2, 3, 2, 9. Reading stops at the fourth line, so three records count and
    // the 9 is not looked at, although it would be larger than 3. Order B was accepted before the
    // stop and is therefore still reported, as open.
    const std::string inhalt = auftragZeile(1, "A") + zeile(2, "abgebrochen") +
                               auftragZeile(3, "B") + zeile(2, "abgebrochen") +
                               zeile(9, "abgebrochen");
    Lesung lesung;
    const auto fahrten = alleFahrten(inhalt, lesung);
    EXPECT_FALSE(lesung.brauchbar);
    EXPECT_EQ(lesung.fehler, "Die laufende Nummer faellt zurueck (2 nach 3).");
    EXPECT_EQ(lesung.durchsicht.fehlerZeile, 4u);
    EXPECT_EQ(lesung.durchsicht.datensaetze, 3u);
    ASSERT_EQ(fahrten.size(), 2u);
    EXPECT_EQ(fahrten[1].von, "B");
    EXPECT_EQ(fahrten[1].ausgang, Ausgang::offen);
    // Refused lines are no rest; that is only an unfinished line at the end.
    EXPECT_EQ(lesung.restBytes, 0u);
}

// Was das Programm liest, muss genau das sein, was das Plug-in beim Oeffnen fortsetzt.
TEST(FahrtenLesen, StimmtMitDurchsehenUeberein) {
    const std::string geschrieben = beispiel::imSpeicher(beispiel::halbesJahr(true));
    // The added piece has no newline, like a line torn off while being written. Both readers must
    // accept the file and leave the piece out of their counts.
    const std::string inhalt = geschrieben + "{\"v\":1,\"sid\":\"5c0e";
    Lesung lesung;
    const auto fahrten = alleFahrten(inhalt, lesung);
    Durchsicht direkt;
    std::string fehler;
    ASSERT_TRUE(durchsehen(inhalt, direkt, fehler));
    ASSERT_TRUE(lesung.brauchbar);
    EXPECT_EQ(lesung.durchsicht.datensaetze, direkt.datensaetze);
    EXPECT_EQ(lesung.durchsicht.letzteNummer, direkt.letzteNummer);
    EXPECT_EQ(lesung.durchsicht.stromkennung, direkt.stromkennung);
    EXPECT_EQ(lesung.restBytes, inhalt.size() - geschrieben.size());
    ASSERT_TRUE(lesung.offenerAuftrag);
    ASSERT_TRUE(direkt.offenerAuftrag);
    const Fahrt& offen = *lesung.offenerAuftrag;
    // durchsehen gives the open order only as a key, so the key is built from the fields of the
    // trip to compare the two.
    EXPECT_EQ(
        auftragsSchluesselBilden(offen.von, offen.nach, offen.ladung, offen.masseKg, offen.karte),
        *direkt.offenerAuftrag);
    EXPECT_EQ(lesung.ersteZeit, "2026-01-01T08:00:00Z");
    EXPECT_EQ(fahrten.back().ausgang, Ausgang::offen);
}

// Die Zeit der letzten brauchbaren Zeile, gleich welcher Art sie ist und was ihr folgt.
TEST(FahrtenLesen, LetzteZeitIstDieDerLetztenBrauchbarenZeile) {
    // text is a copy, and the result is returned by value, so no reference to the local string
    // escapes. The line must still hold the time set by zeile: if find fails, replace throws.
    const auto um = [](std::string text, std::string_view uhrzeit) {
        return text.replace(text.find("04:05:06"), 8, uhrzeit);
    };
    const std::string zwei =
        um(auftragZeile(1, "A"), "01:00:00") + um(auftragZeile(2, "B"), "02:00:00");
    struct Fall {
        const char* name;
        std::string inhalt;
        std::string letzte;
    };
    // In "abgelehnt" the number 2 comes twice. An equal number is refused just like a smaller one,
    // so the 03:00:00 of that line does not count and 02:00:00 remains.
    const Fall faelle[] = {
        {"offener Auftrag", zwei, "2026-02-03T02:00:00Z"},
        {"Abschluss", zwei + um(zeile(3, "abgebrochen"), "03:00:00"), "2026-02-03T03:00:00Z"},
        {"Abschluss ohne Auftrag",
         zwei + um(zeile(3, "abgebrochen"), "03:00:00") + um(zeile(4, "abgebrochen"), "04:00:00"),
         "2026-02-03T04:00:00Z"},
        {"fremde Art", zwei + um(zeile(3, "tanken"), "03:00:00"), "2026-02-03T03:00:00Z"},
        {"Auftrag nach fremder Art",
         zwei + um(zeile(3, "tanken"), "03:00:00") + um(auftragZeile(4, "C"), "04:00:00"),
         "2026-02-03T04:00:00Z"},
        {"abgelehnt", zwei + um(zeile(2, "abgebrochen"), "03:00:00"), "2026-02-03T02:00:00Z"},
        {"leer", "", ""},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Lesung lesung;
        alleFahrten(fall.inhalt, lesung);
        EXPECT_EQ(lesung.letzteZeit, fall.letzte);
        // The first time stays that of line one, even when a later line is refused.
        EXPECT_EQ(lesung.ersteZeit, fall.inhalt.empty() ? "" : "2026-02-03T01:00:00Z");
    }
}

// Ohne Ziel liest fahrtenLesen nur Koepfe und Zeiten und die Zeile des offenen Auftrags noch
// einmal; die Lesung muss dieselbe sein wie mit allen Feldern.
TEST(FahrtenLesen, OhneZielDieselbeLesung) {
    const std::string halb = beispiel::imSpeicher(beispiel::halbesJahr(true));
    // Der volle Weg: Leerraum, ein fehlender Text, eine Maskierung, die Masse als Bruch.
    const std::string voll =
        "{\"v\":1, \"sid\":\"ab\",\"seq\":1,\"zeit\":\"2026-02-03T01:00:00Z\",\"art\":\"auftrag\","
        "\"von\":\"A\\\"B\",\"masseKg\":7.9}\n";
    struct Fall {
        const char* name;
        std::string inhalt;
        bool offen;
    };
    // The largest number is 2 to the power of 64 minus 1, the limit of std::uint64_t, and must
    // still be accepted. In the refused case the order from line one stays open, since the
    // cancellation with the repeated number 2 does not take effect.
    const Fall faelle[] = {
        {"halbes Jahr mit Rest", halb + "{\"v\":1,\"sid\":\"5c0e", true},
        {"offen auf dem vollen Weg", voll, true},
        {"offen mit Maskierungen in Zeit und Text",
         "{\"v\":1,\"sid\":\"ab\",\"seq\":1,\"zeit\":\"2026\\t02\",\"art\":\"auftrag\",\"von\":"
         "\"A\\u0001\",\"nach\":\"B\",\"ladung\":\"C\",\"masseKg\":1,\"karte\":\"k\"}\n",
         true},
        {"fremde Arten",
         auftragZeile(1, "A") + zeile(2, "tanken") + zeile(3, "tanken") + zeile(4, "pause"), true},
        {"abgelehnt nach offenem Auftrag",
         auftragZeile(1, "A") + zeile(2, "tanken") + zeile(2, "abgebrochen"), true},
        {"Abschluss ohne Auftrag",
         zeile(1, "abgebrochen") + auftragZeile(2, "X") + zeile(3, "abgeliefert"), false},
        {"offen mit der groessten Nummer", auftragZeile(18446744073709551615u, "A"), true},
        {"leer", "", false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Lesung mitFeldern;
        alleFahrten(fall.inhalt, mitFeldern);
        // Makes sure the case really has, or lacks, an open order before the two ways are
        // compared; otherwise they could agree on the wrong state.
        EXPECT_EQ(mitFeldern.offenerAuftrag.has_value(), fall.offen);
        gleicheLesung(fahrtenLesen(fall.inhalt, {}), mitFeldern);
    }
}

// Scheitert das Lesen, bleibt der Auftrag, den der Leser zuletzt sah, offen: auch ohne Ziel,
// ob seine Zeile schnell oder voll gelesen war und ob ein Rest folgt.
TEST(FahrtenLesen, OhneZielDieselbeLesungBeimLesefehler) {
    const std::string voll =
        "{\"v\":1, \"sid\":\"ab\",\"seq\":2,\"zeit\":\"2026-02-03T01:00:00Z\",\"art\":\"auftrag\","
        "\"von\":\"A\\\"B\",\"masseKg\":7.9}\n";
    const std::string faelle[] = {
        auftragZeile(1, "A"),
        zeile(1, "abgebrochen") + voll,
        auftragZeile(1, "A") + zeile(2, "tanken") + "{\"v\":1,\"si",
    };
    for (const std::string& inhalt : faelle) {
        SCOPED_TRACE(inhalt);
        // Das erste Lesen liefert alles, das naechste scheitert.
        const auto lesenMitFehler = [&inhalt] {
            // The call counter lives in the closure, so each run needs its own function from
            // lesenMitFehler; a used one would fail at once. copy returns how many bytes it wrote,
            // at most laenge, and that becomes gelesen.
            return Lesefunktion([&inhalt, aufrufe = 0](std::uint64_t versatz, char* puffer,
                                                       std::size_t laenge,
                                                       std::size_t& gelesen) mutable {
                if (++aufrufe > 1) return false;
                gelesen = inhalt.copy(puffer, laenge, versatz);
                return true;
            });
        };
        const Lesung mitFeldern = fahrtenLesen(lesenMitFehler(), [](const Fahrt&) {});
        // Without this check the comparison could pass although the read error never occurred.
        ASSERT_TRUE(mitFeldern.durchsicht.lesefehler);
        EXPECT_TRUE(mitFeldern.offenerAuftrag.has_value());
        gleicheLesung(fahrtenLesen(lesenMitFehler(), {}), mitFeldern);
    }
}

TEST(FahrtenLesen, LeereUndZerrisseneDateien) {
    Lesung lesung;
    EXPECT_TRUE(alleFahrten("", lesung).empty());
    EXPECT_TRUE(lesung.brauchbar);
    EXPECT_EQ(lesung.restBytes, 0u);
    // The six bytes without a newline are a rest and no error, so the file stays usable.
    EXPECT_TRUE(alleFahrten("{\"v\":1", lesung).empty());
    EXPECT_TRUE(lesung.brauchbar);
    EXPECT_EQ(lesung.restBytes, 6u);
    // Empty lines and lines of only blanks or a carriage return are passed over: neither record
    // nor error.
    EXPECT_TRUE(alleFahrten("\n \r\n", lesung).empty());
    EXPECT_TRUE(lesung.brauchbar);
    EXPECT_EQ(lesung.durchsicht.datensaetze, 0u);
}

}  // namespace
}  // namespace fuhrlog
