/*
 * Feeds trips to Statistik through aufnehmen and checks what ergebnis makes of them: totals,
 * months, years, rankings and best lists. Small builders make the trips, and most tests work out
 * the expected numbers by hand. The month tests also use time zones that shift or jump near the
 * turn of a month. The last test generates a long series, writes a whole summary as text and
 * demands the same text when the trips are spread over several Statistik objects and joined again.
 */
#include "fahrtenbuch/kern/statistik.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <sstream>

#include "fahrtenbuch/tests/fester_versatz.h"

namespace fuhrlog {
namespace {

// Leaves values, map and line numbers at the defaults of Fahrt. A trip without an order needs more
// than empty names: the test must also set mitAuftrag to false.
Fahrt fahrt(std::string von, std::string nach, std::string ladung, std::string angenommen,
            Ausgang ausgang, std::string beendet = "") {
    Fahrt f;
    f.von = std::move(von);
    f.nach = std::move(nach);
    f.ladung = std::move(ladung);
    f.angenommen = std::move(angenommen);
    f.ausgang = ausgang;
    f.beendet = std::move(beendet);
    return f;
}

// Route and load are fixed, so all trips made here fall into one row of each ranking.
Fahrt geliefert(std::string angenommen, std::string beendet, double km, std::int64_t minuten,
                std::int64_t cents, double schaden) {
    Fahrt f = fahrt("Hamburg", "Wien", "Holz", std::move(angenommen), Ausgang::abgeliefert,
                    std::move(beendet));
    f.werte = {km, minuten, cents, schaden};
    return f;
}

// Six trips: three deliveries, one abort, one without an end and one open. One delivery has no
// order, so five count as accepted.
TEST(Statistik, ZaehltAusgaengeUndSummiertAblieferungen) {
    Statistik statistik;
    statistik.aufnehmen(
        geliefert("2026-01-30T10:00:00Z", "2026-02-01T10:00:00Z", 100.5, 90, 150000, 2.0));
    statistik.aufnehmen(
        geliefert("2026-02-02T10:00:00Z", "2026-02-03T10:00:00Z", 50, 30, 5000, 4.0));
    statistik.aufnehmen(fahrt("Lyon", "Calais", "Kies", "2026-02-04T10:00:00Z",
                              Ausgang::abgebrochen, "2026-02-05T10:00:00Z"));
    statistik.aufnehmen(
        fahrt("Lyon", "Calais", "Kies", "2026-02-06T10:00:00Z", Ausgang::ohneAbschluss));
    // It still names Hamburg and Wien. That the route counts 2 below and not 3 shows that
    // mitAuftrag decides, not the names.
    Fahrt ohneAuftrag = geliefert("", "2026-03-01T00:00:00Z", 10, 5, 100, 0);
    ohneAuftrag.mitAuftrag = false;
    // The missing value makes this the one trip with incomplete details, while its 10 km, 5
    // minutes and 100 cents still enter the sums.
    ohneAuftrag.werte.schadenProzent.reset();
    statistik.aufnehmen(ohneAuftrag);
    statistik.aufnehmen(fahrt("Wien", "Praha", "Kies", "2026-03-02T00:00:00Z", Ausgang::offen));

    const Zusammenfassung z = statistik.ergebnis();
    const Summen& g = z.gesamt;
    EXPECT_EQ(g.angenommen, 5u);
    EXPECT_EQ(g.abgeliefert, 3u);
    EXPECT_EQ(g.ablieferungenOhneAuftrag, 1u);
    EXPECT_EQ(g.abgebrochen, 1u);
    EXPECT_EQ(g.offen, 1u);
    EXPECT_EQ(g.ohneAbschluss, 1u);
    EXPECT_EQ(g.unvollstaendigeAngaben, 1u);
    // 100.5 + 50 + 10 km; the minutes are 90 + 30 + 5 and the cents 150000 + 5000 + 100.
    EXPECT_DOUBLE_EQ(g.streckeKm, 160.5);
    EXPECT_EQ(g.fahrzeitMinuten, 125);
    EXPECT_EQ(g.erloesCents, 155100);
    // Die Ablieferung ohne Schadensangabe zaehlt im Mittel nicht mit.
    EXPECT_DOUBLE_EQ(*g.mittlererSchaden(), 3.0);

    // Angenommen zaehlt im Monat der Annahme, der Abschluss im Monat des Abschlusses.
    ASSERT_EQ(z.monate.size(), 3u);
    EXPECT_EQ(z.monate[0].monat, "2026-01");
    // The first trip was accepted on 30 January and delivered on 1 February, so January has an
    // order and no delivery.
    EXPECT_EQ(z.monate[0].summen.angenommen, 1u);
    EXPECT_EQ(z.monate[0].summen.abgeliefert, 0u);
    EXPECT_EQ(z.monate[1].monat, "2026-02");
    // Accepted on 2, 4 and 6 February. The two deliveries are those of 1 and 3 February, with
    // 150000 + 5000 cents.
    EXPECT_EQ(z.monate[1].summen.angenommen, 3u);
    EXPECT_EQ(z.monate[1].summen.abgeliefert, 2u);
    EXPECT_EQ(z.monate[1].summen.abgebrochen, 1u);
    EXPECT_EQ(z.monate[1].summen.erloesCents, 155000);
    EXPECT_EQ(z.monate[2].summen.abgeliefert, 1u);
    EXPECT_EQ(z.monate[2].summen.angenommen, 1u);

    ASSERT_EQ(z.strecken.size(), 3u);
    // Two trips each for Hamburg and Lyon: the name decides the order. Wien to Praha follows with
    // one.
    EXPECT_EQ(z.strecken[0].name, "Hamburg \xe2\x86\x92 Wien");
    EXPECT_EQ(z.strecken[0].anzahl, 2u);
    EXPECT_EQ(z.strecken[1].name, "Lyon \xe2\x86\x92 Calais");
    ASSERT_EQ(z.ladungen.size(), 2u);
    EXPECT_EQ(z.ladungen[0].name, "Kies");
    // Two trips from Lyon and the open one from Wien: unfinished trips count in the rankings too.
    EXPECT_EQ(z.ladungen[0].anzahl, 3u);
}

TEST(Statistik, AbbruchOhneAuftragZaehltFuerSich) {
    Statistik statistik;
    Fahrt abbruch = fahrt("", "", "", "", Ausgang::abgebrochen, "2026-03-01T00:00:00Z");
    abbruch.mitAuftrag = false;
    statistik.aufnehmen(abbruch);
    statistik.aufnehmen(
        fahrt("A", "B", "C", "2026-03-02T00:00:00Z", Ausgang::abgebrochen, "2026-03-03T00:00:00Z"));
    const Summen& g = statistik.ergebnis().gesamt;
    // Both aborts count here, but only the one with an order was accepted before.
    EXPECT_EQ(g.abgebrochen, 2u);
    EXPECT_EQ(g.abbruecheOhneAuftrag, 1u);
    EXPECT_EQ(g.angenommen, 1u);
}

// Der schnelle Vergleich mit dem zuletzt gesehenen Tag gilt nur fuer eine gueltige Uhrzeit; eine
// ungueltige am selben Tag gehoert in den unbekannten Monat.
TEST(Statistik, UngueltigeUhrzeitAmBekanntenTagIstUnbekannt) {
    // Each text keeps the date of the valid trip and breaks one part of the time: seconds,
    // minutes, hours or a digit.
    for (const char* falsch :
         {"2026-03-14T08:15:61Z", "2026-03-14T08:15:99Z", "2026-03-14T08:60:00Z",
          "2026-03-14T24:00:00Z", "2026-03-14T08:15:3xZ"}) {
        // A new object for each text, so that the day last seen comes from the valid trip just
        // before.
        Statistik statistik;
        statistik.aufnehmen(fahrt("A", "B", "C", "2026-03-14T08:00:00Z", Ausgang::offen));
        statistik.aufnehmen(fahrt("A", "B", "C", falsch, Ausgang::offen));
        const Zusammenfassung z = statistik.ergebnis();
        ASSERT_EQ(z.monate.size(), 2u) << falsch;
        EXPECT_EQ(z.monate[0].monat, "2026-03") << falsch;
        EXPECT_EQ(z.monate[1].monat, "unbekannt") << falsch;
    }
}

// Das Spiel ist, was vor dem "/" der Karte steht: "atsx" ist ein anderes als "ats". Ein Auftrag
// ohne Karte nennt keines, egal ob vor oder nach den anderen.
TEST(Statistik, SpielNurBeiGleicherKennungVorDemSchraegstrich) {
    const struct {
        const char* zweite;
        const char* spiel;
    } faelle[] = {
        {"ats/1.50", "ats"}, {"ats", "ats"}, {"", "ats"}, {"atsx/1.50", ""}, {"eut2/1.50", ""}};
    for (const auto& fall : faelle) {
        Statistik statistik;
        Fahrt erste = fahrt("A", "B", "C", "2026-03-14T08:00:00Z", Ausgang::offen);
        // The part after the slash plays no role: 1.49 and 1.50 give the same game.
        erste.karte = "ats/1.49";
        Fahrt zweite = erste;
        // "ats" without a slash is the whole identifier. An empty map leaves the game as it was,
        // and two different games give an empty text.
        zweite.karte = fall.zweite;
        statistik.aufnehmen(erste);
        statistik.aufnehmen(zweite);
        EXPECT_EQ(statistik.ergebnis().spiel, fall.spiel) << fall.zweite;
    }
}

TEST(Statistik, RanglisteHoechstensFuenfBeiGleichstandNachNamen) {
    Statistik statistik;
    // Six loads for five places, fed in reverse order: A leads with two trips, B to E follow by
    // name, and F drops out.
    for (const char* ladung : {"F", "E", "D", "C", "B", "A", "A"}) {
        statistik.aufnehmen(fahrt("x", "y", ladung, "2026-01-01T00:00:00Z", Ausgang::offen));
    }
    const auto ladungen = statistik.ergebnis().ladungen;
    ASSERT_EQ(ladungen.size(), 5u);
    EXPECT_EQ(ladungen[0].name, "A");
    EXPECT_EQ(ladungen[1].name, "B");
    EXPECT_EQ(ladungen[4].name, "E");
}

TEST(Statistik, SummenSaettigenStattUeberzulaufen) {
    Statistik statistik;
    // The second trip would push both sums 5 past the largest value. Signed overflow is undefined
    // in C++, so the sum has to stop at the limit before adding.
    const auto groesste = std::numeric_limits<std::int64_t>::max();
    statistik.aufnehmen(geliefert("a", "b", 1, groesste, groesste, 0));
    statistik.aufnehmen(geliefert("a", "b", 1, 5, 5, 0));
    EXPECT_EQ(statistik.ergebnis().gesamt.erloesCents, groesste);
    EXPECT_EQ(statistik.ergebnis().gesamt.fahrzeitMinuten, groesste);
}

// Eine Zone mit festem Abstand zu UTC, unabhaengig vom Rechner.
using test::FesterVersatz;

TEST(Statistik, MonatInDerZoneNurAusGueltigerZeit) {
    const UtcZone utc;
    // Offsets in minutes. 23:30Z on 31 March is 00:30 on 1 April at +60, and 02:00Z on 1 January
    // is 21:00 on 31 December at -300.
    const FesterVersatz osten(60), westen(-300);
    // The table holds references to the zones, so these must be declared before it and live as
    // long.
    const struct {
        std::string_view zeit;
        const Zeitzone& zone;
        std::string_view monat;
    } faelle[] = {
        {"2026-03-14T08:15:30Z", utc, "2026-03"},
        {"2026-03-31T23:30:00Z", utc, "2026-03"},
        {"2026-03-31T23:30:00Z", osten, "2026-04"},
        {"2026-12-31T23:30:00Z", osten, "2027-01"},
        {"2026-01-01T02:00:00Z", westen, "2025-12"},
        {"2028-02-29T12:00:00Z", utc, "2028-02"},
        {"2026-02-29T12:00:00Z", utc, "unbekannt"},
        {"2026-13-01T00:00:00Z", utc, "unbekannt"},
        {"2026-03-14 08:15:30Z", utc, "unbekannt"},
        {"2026-03-14T08:15:30", utc, "unbekannt"},
        {"2026-12", utc, "unbekannt"},
        {"gestern", utc, "unbekannt"},
        {"", utc, "unbekannt"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(monatAus(fall.zeit, fall.zone), fall.monat) << fall.zeit;
}

// Springt kurz vor Mitternacht zum Monatswechsel von +1 auf +2 Stunden.
class SprungZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // At 22:29:59Z it is 23:29:59 on 31 March, one second later 00:30 on 1 April. The month
        // thus turns at 22:30Z, neither at 23:00Z as +1 alone would give nor at 22:00Z as +2
        // would.
        const int minuten = sekunden < *zeitLesen("2026-03-31T22:30:00Z") ? 60 : 120;
        // Splitting the shifted seconds as UTC yields the local date and time; the offset must
        // then be entered separately.
        Ortszeit ort = utcZerlegen(sekunden + minuten * 60);
        ort.versatzMinuten = minuten;
        return ort;
    }
};

// Compares two ways to the month: Statistik, which sees the times one after another and may reuse
// what it knows, and monatAus, which gets each time on its own.
TEST(Statistik, MonateStimmenAuchAnDenRaendernUndBeimSprung) {
    const SprungZone sprung;
    const FesterVersatz westen(-600);
    // Both pointers are cast to the base class, because the list in braces needs one common type.
    for (const Zeitzone* zone :
         {static_cast<const Zeitzone*>(&sprung), static_cast<const Zeitzone*>(&westen)}) {
        Statistik statistik(*zone);
        std::map<std::string, std::size_t> erwartet;
        // Alle 37 Minuten ueber vier Monatswechsel, einmal rueckwaerts dazwischen.
        std::vector<std::int64_t> zeiten;
        // 37 minutes do not divide an hour evenly, so the times fall on changing minutes and come
        // close to the month borders from both sides.
        for (std::int64_t t = *zeitLesen("2026-01-30T00:00:00Z");
             t < *zeitLesen("2026-05-02T00:00:00Z"); t += 37 * 60) {
            zeiten.push_back(t);
        }
        // Comes last, after the series has reached May. A month remembered from the previous trip
        // must not be used for it.
        zeiten.push_back(*zeitLesen("2026-01-31T23:59:59Z"));
        for (const std::int64_t t : zeiten) {
            const Ortszeit u = utcZerlegen(t);
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", u.jahr, u.monat,
                          u.tag, u.stunde, u.minute, u.sekunde);
            statistik.aufnehmen(fahrt("a", "b", "c", text, Ausgang::offen));
            // The expected count uses the same text that Statistik gets, so both sides read
            // identical input.
            ++erwartet[monatAus(text, *zone)];
        }
        std::map<std::string, std::size_t> gezaehlt;
        for (const Monatszeile& m : statistik.ergebnis().monate)
            gezaehlt[m.monat] = m.summen.angenommen;
        EXPECT_EQ(gezaehlt, erwartet);
    }
}

TEST(Statistik, UnbekannterMonatStehtZuletzt) {
    Statistik statistik;
    // Taken first, so its place at the end cannot come from the order of arrival.
    statistik.aufnehmen(fahrt("x", "y", "z", "irgendwann", Ausgang::offen));
    statistik.aufnehmen(fahrt("x", "y", "z", "2030-01-01T00:00:00Z", Ausgang::offen));
    const auto monate = statistik.ergebnis().monate;
    ASSERT_EQ(monate.size(), 2u);
    EXPECT_EQ(monate[0].monat, "2030-01");
    EXPECT_EQ(monate[1].monat, "unbekannt");
}

// Of five trips, one falls into 2025, three into 2026 and one has no readable time. In the rows of
// jahre the field monat holds the year.
TEST(Statistik, JahreSummierenIhreMonateUndUnbekanntBleibtZuletzt) {
    const FesterVersatz osten(60);
    Statistik statistik(osten);
    statistik.aufnehmen(
        geliefert("2026-03-01T00:00:00Z", "2026-03-02T00:00:00Z", 100, 60, 1000, 0));
    for (const char* zeit :
         {"2025-06-01T00:00:00Z", "2025-12-31T23:30:00Z", "2026-02-01T00:00:00Z", "irgendwann"}) {
        statistik.aufnehmen(fahrt("x", "y", "z", zeit, Ausgang::offen));
    }
    const Zusammenfassung z = statistik.ergebnis();
    std::vector<std::pair<std::string, std::size_t>> jahre;
    for (const Monatszeile& j : z.jahre) jahre.emplace_back(j.monat, j.summen.angenommen);
    // 23:30Z am 31.12. ist in UTC+1 schon das neue Jahr.
    const std::vector<std::pair<std::string, std::size_t>> erwartet = {
        {"2025", 1}, {"2026", 3}, {"unbekannt", 1}};
    EXPECT_EQ(jahre, erwartet);
    // The revenue over all years must equal the total, so no trip is lost or counted twice between
    // the two.
    std::int64_t erloes = 0;
    for (const Monatszeile& j : z.jahre) erloes += j.summen.erloesCents;
    EXPECT_EQ(erloes, z.gesamt.erloesCents);
}

// Like geliefert, but with free route and load. The values come as Ablieferung, so a test can
// leave single ones empty; the acceptance is fixed, since these tests look at completed trips.
Fahrt lieferung(std::string von, std::string nach, std::string ladung, std::string beendet,
                Ablieferung werte) {
    Fahrt f = fahrt(std::move(von), std::move(nach), std::move(ladung), "2026-03-01T08:00:00Z",
                    Ausgang::abgeliefert, std::move(beendet));
    f.werte = werte;
    return f;
}

// Eine Ablieferung ohne Strecke zaehlt zum Erloes, aber nicht zum Erloes je km; eine ohne Auftrag
// hat keine Strecke; ein Abbruch bringt nichts, zaehlt aber als angenommen. Zwei Paare mit
// demselben Namen sind eine Strecke.
TEST(Statistik, ErtraegeJeStreckeUndLadung) {
    Statistik statistik;
    statistik.aufnehmen(lieferung("A", "B", "Holz", "2026-03-02T00:00:00Z", {100.0, 60, 30000, 1}));
    statistik.aufnehmen(
        lieferung("A", "B", "Kies", "2026-03-03T00:00:00Z", {std::nullopt, 60, 50000, 1}));
    statistik.aufnehmen(fahrt("A", "B", "Holz", "2026-03-04T00:00:00Z", Ausgang::abgebrochen,
                              "2026-03-05T00:00:00Z"));
    statistik.aufnehmen(lieferung("C", "D", "Holz", "2026-03-06T00:00:00Z", {50.0, 60, 80000, 1}));
    statistik.aufnehmen(
        lieferung("E \xe2\x86\x92 F", "G", "Sand", "2026-03-07T00:00:00Z", {10.0, 6, 100, 0}));
    statistik.aufnehmen(
        lieferung("E", "F \xe2\x86\x92 G", "Sand", "2026-03-08T00:00:00Z", {10.0, 6, 100, 0}));
    // Its 900000 cents would lead both lists. The three rows expected below show that it stays out
    // of them.
    Fahrt ohneAuftrag = lieferung("", "", "", "2026-03-09T00:00:00Z", {1000.0, 60, 900000, 1});
    ohneAuftrag.mitAuftrag = false;
    statistik.aufnehmen(ohneAuftrag);

    const Zusammenfassung z = statistik.ergebnis();
    ASSERT_EQ(z.streckenNachErloes.size(), 3u);
    const Ertragszeile& ab = z.streckenNachErloes[0];
    EXPECT_EQ(ab.name, "A \xe2\x86\x92 B");
    EXPECT_EQ(ab.angenommen, 3u);
    EXPECT_EQ(ab.ertrag.abgeliefert, 2u);
    // 30000 + 50000 cents. The second delivery has no distance, so the rate uses the first alone:
    // 30000 cents over 100 km make 300.
    EXPECT_EQ(ab.ertrag.erloesCents, 80000);
    EXPECT_DOUBLE_EQ(ab.ertrag.streckeKm, 100.0);
    EXPECT_DOUBLE_EQ(*ab.ertrag.satz.centsJeKm(), 300.0);
    // Gleicher Erloes wie A → B: nach Namen.
    EXPECT_EQ(z.streckenNachErloes[1].name, "C \xe2\x86\x92 D");
    // The pairs "E → F", "G" and "E", "F → G" give the same joined name and end up in one row with
    // two deliveries.
    EXPECT_EQ(z.streckenNachErloes[2].name, "E \xe2\x86\x92 F \xe2\x86\x92 G");
    EXPECT_EQ(z.streckenNachErloes[2].ertrag.abgeliefert, 2u);

    ASSERT_EQ(z.ladungenNachErloes.size(), 3u);
    EXPECT_EQ(z.ladungenNachErloes[0].name, "Holz");
    // 30000 from A and 80000 from C. The aborted trip adds no revenue but is the third one
    // accepted.
    EXPECT_EQ(z.ladungenNachErloes[0].ertrag.erloesCents, 110000);
    EXPECT_EQ(z.ladungenNachErloes[0].angenommen, 3u);

    // Die Summen nehmen auch die Ablieferung ohne Auftrag; der Satz nur, was Strecke und Erloes
    // nennt.
    EXPECT_EQ(z.gesamt.erloesCents, 1060200);
    // 100 + 50 + 10 + 10 + 1000 km. The matching revenue is the total of 1060200 less the 50000 of
    // the delivery without a distance.
    EXPECT_DOUBLE_EQ(z.gesamt.satz.streckeKm, 1170.0);
    EXPECT_EQ(z.gesamt.satz.erloesCents, 1010200);
    ASSERT_EQ(z.jahre.size(), 1u);
    EXPECT_EQ(z.jahre[0].summen.satz.erloesCents, 1010200);
}

// Mehr Ablieferungen als Plaetze, mit Gleichstand: die fruehere bleibt vorn. Ohne Erloes nur in
// der Liste nach Strecke, ohne Auftrag in keiner.
TEST(Statistik, BestenlistenNachErloesUndStrecke) {
    Statistik statistik;
    const std::size_t mehr = Statistik::kSpitzenplaetze + 5;
    // Revenue cycles through 0, 100 and 200 cents and distance through 0 to 3 km, so many trips
    // tie. The number i as destination tells them apart.
    for (std::size_t i = 0; i < mehr; ++i) {
        const auto n = static_cast<std::int64_t>(i);
        statistik.aufnehmen(lieferung("A", std::to_string(i), "Holz", "2026-03-02T00:00:00Z",
                                      {static_cast<double>(i % 4), 1, (n % 3) * 100, 0}));
    }
    statistik.aufnehmen(
        lieferung("B", "lang", "Holz", "2026-03-03T00:00:00Z", {500.0, 1, std::nullopt, 0}));
    // Leads in revenue and distance, so it would stand first in both lists if trips without an
    // order were let in.
    Fahrt ohneAuftrag = lieferung("", "", "", "2026-03-04T00:00:00Z", {900.0, 1, 99999, 0});
    ohneAuftrag.mitAuftrag = false;
    statistik.aufnehmen(ohneAuftrag);

    const Zusammenfassung z = statistik.ergebnis(Statistik::kSpitzenplaetze);
    std::vector<std::string> bestbezahlt, laengste;
    for (const Fahrt& f : z.bestbezahlt) bestbezahlt.push_back(f.nach);
    for (const Fahrt& f : z.laengste) laengste.push_back(f.nach);
    // 2, 5, 8, 11 and 14 earn 200 cents; the 100-cent trips from 1 on fill the other places.
    // Within a tie the numbers rise, which is the order of arrival.
    EXPECT_EQ(bestbezahlt,
              (std::vector<std::string>{"2", "5", "8", "11", "14", "1", "4", "7", "10", "13"}));
    // After the 500 km come the trips with i % 4 = 3, then those with 2; the last two places go to
    // the first ones with 1.
    EXPECT_EQ(laengste,
              (std::vector<std::string>{"lang", "3", "7", "11", "2", "6", "10", "14", "1", "5"}));
    // The argument limits the output alone: the same object gives ten entries and then three.
    EXPECT_EQ(statistik.ergebnis(3).bestbezahlt.size(), 3u);
}

// Ein fester Zufall: jeder Lauf sieht dieselben Fahrten.
class Wuerfel {
  public:
    explicit Wuerfel(std::uint64_t saat) : zustand_(saat) {}
    std::uint32_t operator()(std::uint32_t bis) {
        // Unsigned arithmetic wraps at 64 bits, which is intended here and well defined.
        zustand_ = zustand_ * 6364136223846793005u + 1442695040888963407u;
        // Takes the upper bits, since the lowest ones of such a generator repeat after few steps.
        // The result lies in 0 to bis - 1, so bis must not be 0.
        return static_cast<std::uint32_t>(zustand_ >> 33) % bis;
    }

  private:
    std::uint64_t zustand_;
};

std::string zeitText(std::int64_t sekunden) {
    const Ortszeit u = utcZerlegen(sekunden);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", u.jahr, u.monat, u.tag,
                  u.stunde, u.minute, u.sekunde);
    return text;
}

// Fahrten, wie fahrtenLesen sie meldet: Zeilen wachsend, die offene zuletzt. Zahlen in Vierteln,
// damit Summen in jeder Reihenfolge gleich sind; wenige Stufen fuer Erloes und Strecke, damit an
// der Spitze der Bestenlisten Gleichstand herrscht. Ueber Februar bis Mai, mit Abschluessen an
// den Monatsgrenzen in Berlin und am Wechsel zur Sommerzeit.
std::vector<Fahrt> fahrtenReihe(bool zweiSpiele) {
    // Two pairs share the same joined name, so they must merge into one row in the joined summary
    // as well.
    const std::pair<const char*, const char*> strecken[] = {
        {"Berlin", "Hamburg"},     {"Hamburg", "Berlin"},
        {"Wien", "Praha"},         {"E \xe2\x86\x92 F", "G"},
        {"E", "F \xe2\x86\x92 G"}, {"Ein Ort mit sehr langem Namen", "Wien"}};
    const char* const ladungen[] = {"Holz", "Kies", "Sand", "Milch", "Bauteile fuer Windraeder"};
    // Berlin is one hour ahead until 01:00Z on 29 March, then two. Midnight is thus 23:00Z at the
    // end of February and 22:00Z at the end of March; the pairs stand one second before and
    // exactly on the change.
    const char* const grenzen[] = {"2026-02-28T22:59:59Z",
                                   "2026-02-28T23:00:00Z",
                                   "2026-03-29T00:59:59Z",
                                   "2026-03-29T01:00:00Z",
                                   "2026-03-31T21:59:59Z",
                                   "2026-03-31T22:00:00Z",
                                   "irgendwann"};
    // Each draw moves the generator on. A draw added or removed below changes all later trips, and
    // the final test checks that the series still fits its purpose.
    Wuerfel w(zweiSpiele ? 7 : 11);
    std::vector<Fahrt> fahrten;
    std::int64_t zeit = *zeitLesen("2026-02-20T06:00:00Z");
    std::size_t zeile = 1;
    for (std::size_t i = 0; i < 300; ++i) {
        Fahrt f;
        const std::uint32_t art = w(20);
        // art 0 is a delivery and art 1 an abort without an order. 2 and 3 are aborts, 4 and 5
        // have no end, and 6 to 19 are ordinary deliveries.
        f.mitAuftrag = art >= 2;
        if (f.mitAuftrag) {
            const auto& [von, nach] = strecken[w(std::size(strecken))];
            f.von = von;
            f.nach = nach;
            f.ladung = ladungen[w(std::size(ladungen))];
            f.angenommen = zeitText(zeit);
            // With one game the left side is false and w is not called, so the two variants draw
            // different numbers from here on.
            const bool ats = zweiSpiele && w(5) == 0;
            f.karte = w(15) == 0 ? "" : ats ? "ats/1.50" : "eut2/1.50";
            // Order and completion each take their own line, so the numbers keep rising over the
            // whole series, with no number used twice.
            f.auftragZeile = zeile++;
        }
        zeit += 3600 * (1 + w(14));
        f.ausgang = art == 1 || art == 2 || art == 3 ? Ausgang::abgebrochen
                    : art == 4 || art == 5           ? Ausgang::ohneAbschluss
                                                     : Ausgang::abgeliefert;
        // Such a trip has no second record, so it takes no further line. The time has already
        // moved on, and the next order comes later.
        if (f.ausgang == Ausgang::ohneAbschluss) {
            fahrten.push_back(f);
            continue;
        }
        // Trips 5, 28 and 51 take entries 0, 1 and 2 of grenzen, and so on round the list; a trip
        // without an end has already left the loop.
        f.beendet = i % 23 == 5 ? grenzen[(i / 23) % std::size(grenzen)] : zeitText(zeit);
        f.abschlussZeile = zeile++;
        if (f.ausgang == Ausgang::abgeliefert) {
            // The integer division makes 0 to 60 into 21 steps from 0 to 250 km. A failed draw
            // leaves the value empty, which is not the same as 0.
            if (w(12) != 0) f.werte.streckeKm = 12.5 * (w(61) / 3);
            if (w(10) != 0) f.werte.fahrzeitMinuten = 30 + w(600);
            // Thirteen steps from 0 to 3000 cents, far fewer than there are deliveries.
            if (w(12) != 0) f.werte.erloesCents = 250 * (w(97) / 8);
            if (w(9) != 0) f.werte.schadenProzent = 0.25 * w(20);
        }
        fahrten.push_back(f);
    }
    Fahrt offen = fahrt("Wien", "Praha", "Holz", zeitText(zeit), Ausgang::offen);
    offen.karte = "eut2/1.50";
    offen.auftragZeile = zeile;
    fahrten.push_back(offen);
    return fahrten;
}

// Hexadecimal output shows a double exactly. With rounded decimals a difference in the last bit
// would stay hidden.
std::string zahlText(double zahl) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", zahl);
    return text;
}

// "-" keeps a missing value apart from 0. Floating-point values go to the exact overload above,
// since std::to_string would cut them to six decimals.
template <typename T>
std::string zahlText(const std::optional<T>& zahl) {
    if (!zahl) return "-";
    if constexpr (std::is_floating_point_v<T>) return zahlText(*zahl);
    return std::to_string(*zahl);
}

// A field added to Summen must be added here as well; otherwise the comparison of the parts does
// not see it.
void summenText(std::ostream& aus, const Summen& s) {
    aus << s.angenommen << ' ' << s.abgeliefert << ' ' << s.abgebrochen << ' ' << s.offen << ' '
        << s.ohneAbschluss << ' ' << s.ablieferungenOhneAuftrag << ' ' << s.abbruecheOhneAuftrag
        << ' ' << s.unvollstaendigeAngaben << ' ' << zahlText(s.streckeKm) << ' '
        << s.fahrzeitMinuten << ' ' << s.erloesCents << ' ' << zahlText(s.schadenSumme) << ' '
        << s.schadenAnzahl << ' ' << zahlText(s.satz.streckeKm) << ' ' << s.satz.erloesCents;
}

void fahrtText(std::ostream& aus, const Fahrt& f) {
    // The bars separate the names, which contain spaces and arrows themselves, so trips with the
    // same joined route still give different text.
    aus << f.mitAuftrag << ' ' << f.angenommen << ' ' << f.von << '|' << f.nach << '|' << f.ladung
        << ' ' << f.masseKg << ' ' << f.karte << ' ' << f.auftragZeile << ' '
        << ausgangText(f.ausgang) << ' ' << f.beendet << ' ' << f.abschlussZeile << ' '
        << zahlText(f.werte.streckeKm) << ' ' << zahlText(f.werte.fahrzeitMinuten) << ' '
        << zahlText(f.werte.erloesCents) << ' ' << zahlText(f.werte.schadenProzent);
}

// Jedes Feld, eines je Zeile: ein Unterschied zeigt sich als Zeile im Vergleich.
std::string alsText(const Zusammenfassung& z) {
    std::ostringstream aus;
    aus << "gesamt ";
    summenText(aus, z.gesamt);
    // Lists of pointers, so the loop walks over both vectors without copying them. Their fixed
    // order tells months from years in the text.
    for (const auto* zeilen : {&z.monate, &z.jahre}) {
        for (const Monatszeile& m : *zeilen) {
            aus << '\n' << m.monat << ' ';
            summenText(aus, m.summen);
        }
    }
    for (const auto* liste : {&z.strecken, &z.ladungen}) {
        for (const Rangeintrag& r : *liste) aus << "\nrang " << r.name << ' ' << r.anzahl;
    }
    for (const auto* liste : {&z.streckenNachErloes, &z.ladungenNachErloes}) {
        for (const Ertragszeile& e : *liste) {
            aus << "\nerloes " << e.name << ' ' << e.angenommen << ' ' << e.ertrag.abgeliefert
                << ' ' << zahlText(e.ertrag.streckeKm) << ' ' << e.ertrag.erloesCents << ' '
                << zahlText(e.ertrag.satz.streckeKm) << ' ' << e.ertrag.satz.erloesCents;
        }
    }
    for (const auto* liste : {&z.bestbezahlt, &z.laengste}) {
        for (const Fahrt& f : *liste) {
            aus << "\nbeste ";
            fahrtText(aus, f);
        }
    }
    aus << "\nspiel " << z.spiel;
    return aus.str();
}

// Abschnitte wechselnder Laenge reihum auf teile Statistiken, wie Threads eine Datei lesen.
// Zusammengefasst wird in umgekehrter Reihenfolge: die der Teile darf nicht zaehlen.
Zusammenfassung inTeilen(const std::vector<Fahrt>& fahrten, std::size_t teile, const Zeitzone& zone,
                         std::uint64_t saat) {
    // A deque leaves its elements in place while it grows, so a Statistik need not be moved once
    // it is built.
    std::deque<Statistik> statistiken;
    for (std::size_t i = 0; i < teile; ++i) statistiken.emplace_back(zone);
    Wuerfel w(saat);
    for (std::size_t i = 0, abschnitt = 0; i < fahrten.size(); ++abschnitt) {
        // A section has 1 to 17 trips, cut off at the end. With two parts and lengths 4, 9 and 2,
        // part 0 gets trips 0 to 3 and 13 to 14, part 1 gets 4 to 12.
        const std::size_t ende = std::min(fahrten.size(), i + 1 + w(17));
        // Within a part the trips keep their order but have gaps. teile must be at least 1, or the
        // remainder would divide by zero.
        for (; i < ende; ++i) statistiken[abschnitt % teile].aufnehmen(fahrten[i]);
    }
    std::vector<const Statistik*> zeiger;
    for (auto teil = statistiken.rbegin(); teil != statistiken.rend(); ++teil)
        zeiger.push_back(&*teil);
    // The pointers lead into statistiken, so joining has to finish before this function returns.
    return Statistik::zusammenfassen(zeiger, Statistik::kSpitzenplaetze);
}

// Neighbours are enough, because the list is sorted by this very field and equal values stand side
// by side.
template <typename Wert>
bool gleichstand(const std::vector<Fahrt>& liste, Wert Ablieferung::*feld) {
    for (std::size_t i = 1; i < liste.size(); ++i) {
        if (liste[i].werte.*feld == liste[i - 1].werte.*feld) return true;
    }
    return false;
}

TEST(Statistik, TeileErgebenDieselbeZusammenfassungWieEineStatistik) {
    const test::BerlinZone berlin;
    // Once with a single game and once with two, as a part may have seen just one of them and the
    // join must still notice the conflict.
    for (const bool zweiSpiele : {false, true}) {
        const std::vector<Fahrt> fahrten = fahrtenReihe(zweiSpiele);
        Statistik eine(berlin);
        for (const Fahrt& f : fahrten) eine.aufnehmen(f);
        const Zusammenfassung soll = eine.ergebnis(Statistik::kSpitzenplaetze);
        // Sonst prueften die Fahrten weniger, als sie sollen.
        ASSERT_EQ(soll.spiel, zweiSpiele ? "" : "eut2");
        // February to May and the unknown month from the unreadable end time.
        ASSERT_GE(soll.monate.size(), 5u);
        // Without ties at the top, a join that ignores the order of arrival would pass unnoticed.
        ASSERT_TRUE(gleichstand(soll.bestbezahlt, &Ablieferung::erloesCents));
        ASSERT_TRUE(gleichstand(soll.laengste, &Ablieferung::streckeKm));
        const std::string sollText = alsText(soll);
        // One part must match too: joining a single object may not differ from asking it directly.
        // The two seeds cut the same trips into different sections.
        for (std::size_t teile = 1; teile <= 5; ++teile) {
            for (const std::uint64_t saat : {3u, 8u}) {
                EXPECT_EQ(alsText(inTeilen(fahrten, teile, berlin, saat)), sollText)
                    << teile << " Teile, Saat " << saat << (zweiSpiele ? ", zwei Spiele" : "");
            }
        }
    }
}

}  // namespace
}  // namespace fuhrlog
