// Zeitraeume aus --von und --bis, Tagesanfaenge in Zonen mit Sommerzeit und die Zone, die sich
// ihren Versatz je Tag merkt.
#include "fahrtenbuch/kern/zeitraum.h"

#include <gtest/gtest.h>

#include "fahrtenbuch/kern/tageszone.h"
#include "fahrtenbuch/tests/fester_versatz.h"

namespace fuhrlog {
namespace {

using test::BerlinZone;
using test::FesterVersatz;

// Runs the reading of date arguments, the start of a day, the membership of a trip in a range, its
// description and the day-caching zone against fixed expectations. Most tests are a table of cases
// and one loop, so a new case is one more row. The zones differ on purpose: fixed offsets, Berlin,
// and two that change exactly at local midnight. Expected instants are written in UTC and turned
// into seconds by utc, which dereferences the result of zeitLesen unchecked, so its text has to be
// a readable time.
std::int64_t utc(const char* text) {
    return *zeitLesen(text);
}

// Springt um Mitternacht Ortszeit eine Stunde vor: der Tag des Wechsels beginnt erst um 01:00.
class MitternachtsZone final : public Zeitzone {
  public:
    // wechsel is the UTC instant of the change; vorher and nachher are offsets from UTC in
    // minutes, negative to the west.
    MitternachtsZone(const char* wechsel, int vorher, int nachher)
        : wechsel_(utc(wechsel)), vorher_(vorher), nachher_(nachher) {}
    // Shifts the UTC seconds by the offset and splits the sum as if it were UTC. For kWesten,
    // 03:59:59Z on 6 September takes -240 and gives 23:59:59 on the 5th; one second later -180
    // applies and gives 01:00:00 on the 6th. No instant falls between 00:00 and 01:00 that day.
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // The instant of the change already counts to the new offset, hence < and not <=.
        const int minuten = sekunden < wechsel_ ? vorher_ : nachher_;
        Ortszeit ort = utcZerlegen(sekunden + minuten * 60);
        // The fields were split from shifted seconds, so the real offset has to be entered by
        // hand.
        ort.versatzMinuten = minuten;
        return ort;
    }

  private:
    std::int64_t wechsel_;
    int vorher_, nachher_;
};

// Westlich von UTC (-4 auf -3 am 06.09.) und oestlich (+2 auf +3 am 29.03.).
const MitternachtsZone kWesten("2026-09-06T04:00:00Z", -240, -180);
// 22:00Z at +120 would be midnight of the 29th; from that instant +180 holds, so the clock shows
// 01:00.
const MitternachtsZone kOsten("2026-03-28T22:00:00Z", 120, 180);

// A year or a month stands for its first to last day, a full date for that one day. The last day
// of February follows the leap year: 29 in 2024, 28 in 2026. The refused rows cover wrong length,
// wrong separator, values out of range and stray characters.
TEST(Zeitraum, AngabenLesen) {
    const struct {
        const char* text;
        bool gueltig;
        Kalendertag erster, letzter;
    } faelle[] = {
        {"2026", true, {2026, 1, 1}, {2026, 12, 31}},
        {"2026-02", true, {2026, 2, 1}, {2026, 2, 28}},
        {"2024-02", true, {2024, 2, 1}, {2024, 2, 29}},
        {"2026-12", true, {2026, 12, 1}, {2026, 12, 31}},
        {"2026-03-15", true, {2026, 3, 15}, {2026, 3, 15}},
        {"2024-02-29", true, {2024, 2, 29}, {2024, 2, 29}},
        {"", false, {}, {}},
        {"26", false, {}, {}},
        {"2026-3", false, {}, {}},
        {"2026-13", false, {}, {}},
        {"2026-00", false, {}, {}},
        {"2026-02-29", false, {}, {}},
        {"2026-04-31", false, {}, {}},
        {"2026-04-00", false, {}, {}},
        {"2026/03", false, {}, {}},
        {"2026-03-15T10", false, {}, {}},
        {"2o26", false, {}, {}},
        {" 2026", false, {}, {}},
        {"-202", false, {}, {}},
    };
    for (const auto& fall : faelle) {
        Kalendertag erster, letzter;
        // ASSERT leaves the test at the first wrong verdict, since the days compared below mean
        // something only after the expected one.
        ASSERT_EQ(zeitangabeLesen(fall.text, erster, letzter), fall.gueltig) << fall.text;
        // The days in refused rows are mere fillers; what the call leaves in erster and letzter is
        // not checked.
        if (!fall.gueltig) continue;
        // The tie compares year, month and day as one tuple, without needing a comparison on
        // Kalendertag itself.
        EXPECT_EQ(std::tie(erster.jahr, erster.monat, erster.tag),
                  std::tie(fall.erster.jahr, fall.erster.monat, fall.erster.tag))
            << fall.text;
        EXPECT_EQ(std::tie(letzter.jahr, letzter.monat, letzter.tag),
                  std::tie(fall.letzter.jahr, fall.letzter.monat, fall.letzter.tag))
            << fall.text;
    }
}

// Each row must be refused with a message that names the option and quotes the value as typed. The
// last two rows are readable by themselves and fail because the start lies after the end.
TEST(Zeitraum, FalscheAngabenNennenDenWert) {
    const UtcZone zone;
    const struct {
        const char *von, *bis, *meldung;
    } faelle[] = {
        {"2026-13", "", "--von \"2026-13\" ist kein Jahr (2026), Monat (2026-03) oder Tag"},
        {"", "15.03.2026", "--bis \"15.03.2026\" ist kein Jahr"},
        {"2026-05", "2026-04", "--von \"2026-05\" liegt nach --bis \"2026-04\"."},
        {"2027", "2026-12-31", "--von \"2027\" liegt nach --bis \"2026-12-31\"."},
    };
    for (const auto& fall : faelle) {
        Zeitraum zeitraum;
        std::string fehler;
        EXPECT_FALSE(Zeitraum::lesen(fall.von, fall.bis, zone, zeitraum, fehler)) << fall.meldung;
        // Looks for a part of the message, so a row may hold just its beginning, as the one for
        // --bis does.
        EXPECT_NE(fehler.find(fall.meldung), std::string::npos) << fehler;
    }
    // Ein Tag im Monat von --bis, derselbe Zeitraum an beiden Enden: erlaubt.
    for (const auto& [von, bis] : {std::pair{"2026-03-15", "2026-03"}, {"2026", "2026"}}) {
        Zeitraum zeitraum;
        std::string fehler;
        // 2026-03 as the end reaches to 31 March, so 15 March lies before it although the month
        // begins earlier.
        EXPECT_TRUE(Zeitraum::lesen(von, bis, zone, zeitraum, fehler)) << fehler;
    }
}

// Berlin starts 25 October at 22:00Z the evening before (+2) and the 26th at 23:00Z (+1), so that
// day lasts 25 hours; 29 March runs from 23:00Z to 22:00Z, 23 hours. In kWesten and kOsten the day
// of the change has no 00:00, and its start is the instant of the change itself.
TEST(Zeitraum, TagesbeginnAuchBeimWechselDerSommerzeit) {
    const BerlinZone berlin;
    // Minutes again: ten hours west of UTC, so a day begins there at 10:00Z.
    const FesterVersatz westen(-600);
    const UtcZone utcZone;
    const struct {
        Kalendertag tag;
        // A reference, so the zones have to outlive the table; the local ones are declared before
        // it.
        const Zeitzone& zone;
        const char* beginn;
    } faelle[] = {
        {{2026, 10, 25}, berlin, "2026-10-24T22:00:00Z"},
        {{2026, 10, 26}, berlin, "2026-10-25T23:00:00Z"},
        {{2026, 3, 29}, berlin, "2026-03-28T23:00:00Z"},
        {{2026, 3, 30}, berlin, "2026-03-29T22:00:00Z"},
        {{2026, 4, 1}, berlin, "2026-03-31T22:00:00Z"},
        {{2026, 9, 6}, kWesten, "2026-09-06T04:00:00Z"},
        {{2026, 9, 7}, kWesten, "2026-09-07T03:00:00Z"},
        {{2026, 3, 29}, kOsten, "2026-03-28T22:00:00Z"},
        {{2026, 3, 28}, kOsten, "2026-03-27T22:00:00Z"},
        {{2026, 1, 1}, westen, "2026-01-01T10:00:00Z"},
        {{2026, 1, 1}, utcZone, "2026-01-01T00:00:00Z"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(tagesbeginn(fall.tag, fall.zone), utc(fall.beginn)) << fall.beginn;
    }
}

// A finished trip with both times set, so a row can put acceptance and delivery on different sides
// of a boundary.
Fahrt abgeliefert(const char* angenommen, const char* beendet) {
    Fahrt fahrt;
    fahrt.angenommen = angenommen;
    fahrt.ausgang = Ausgang::abgeliefert;
    fahrt.beendet = beendet;
    return fahrt;
}

// ausgang and beendet keep their defaults, which leaves the acceptance as the one time set here.
Fahrt offen(const char* angenommen) {
    Fahrt fahrt;
    fahrt.angenommen = angenommen;
    return fahrt;
}

// The range is closed at its start and open at its end: for 25 October in Berlin, 22:00:00Z on the
// 24th belongs to it and 21:59:59Z does not, while 22:59:59Z on the 25th does and 23:00:00Z does
// not. The same trip appears with different zones and ranges to show that the zone decides the
// day.
TEST(Zeitraum, FahrtGehoertNachIhremAbschlussDazu) {
    const BerlinZone berlin;
    const UtcZone utcZone;
    const struct {
        const char *von, *bis;
        const Zeitzone& zone;
        Fahrt fahrt;
        bool dabei;
    } faelle[] = {
        // 22:30 UTC am 31.03. ist in Berlin schon April, in UTC noch Maerz.
        {"2026-04", "", berlin, abgeliefert("2026-03-31T20:00:00Z", "2026-03-31T22:30:00Z"), true},
        {"", "2026-03", berlin, abgeliefert("2026-03-31T20:00:00Z", "2026-03-31T22:30:00Z"), false},
        {"", "2026-03", utcZone, abgeliefert("2026-03-31T20:00:00Z", "2026-03-31T22:30:00Z"), true},
        // Im alten Jahr angenommen, im neuen abgeliefert: zaehlt im neuen.
        {"2026", "2026", utcZone, abgeliefert("2025-12-31T23:00:00Z", "2026-01-01T01:00:00Z"),
         true},
        {"2025", "2025", utcZone, abgeliefert("2025-12-31T23:00:00Z", "2026-01-01T01:00:00Z"),
         false},
        // Ein offener Auftrag zaehlt nach seiner Annahme.
        {"2025", "2025", utcZone, offen("2025-12-31T23:00:00Z"), true},
        // Die doppelte Stunde am 25.10. gehoert ganz zu diesem Tag, ebenso seine letzte Sekunde.
        {"2026-10-25", "2026-10-25", berlin, offen("2026-10-24T22:00:00Z"), true},
        {"2026-10-25", "2026-10-25", berlin, offen("2026-10-24T21:59:59Z"), false},
        {"2026-10-25", "2026-10-25", berlin, offen("2026-10-25T01:30:00Z"), true},
        {"2026-10-25", "2026-10-25", berlin, offen("2026-10-25T22:59:59Z"), true},
        {"2026-10-25", "2026-10-25", berlin, offen("2026-10-25T23:00:00Z"), false},
        // Eine unlesbare Zeit gehoert zu keinem begrenzten Zeitraum.
        {"2026", "", utcZone, offen("gestern"), false},
        {"", "", utcZone, offen("gestern"), true},
    };
    for (const auto& fall : faelle) {
        Zeitraum zeitraum;
        std::string fehler;
        // ASSERT, because enthaelt says nothing useful about a range that was not read.
        ASSERT_TRUE(Zeitraum::lesen(fall.von, fall.bis, fall.zone, zeitraum, fehler)) << fehler;
        EXPECT_EQ(zeitraum.enthaelt(fall.fahrt), fall.dabei)
            << fall.von << " bis " << fall.bis << ": " << fall.fahrt.beendet << " "
            << fall.fahrt.angenommen;
    }
}

// The text names the last day that still belongs to the range, such as 31.12.2026 for a year, and
// not the day after it.
TEST(Zeitraum, Beschreibung) {
    const UtcZone zone;
    const struct {
        const char *von, *bis, *text;
    } faelle[] = {
        {"2026", "2026", "01.01.2026 bis 31.12.2026"},
        {"2026-02", "", "ab 01.02.2026"},
        {"", "2026-02", "bis 28.02.2026"},
        {"", "", ""},
    };
    for (const auto& fall : faelle) {
        Zeitraum zeitraum;
        std::string fehler;
        ASSERT_TRUE(Zeitraum::lesen(fall.von, fall.bis, zone, zeitraum, fehler));
        EXPECT_EQ(zeitraum.beschreibung(), fall.text);
    }
}

// Ein Versatz mit Sekunden, wie die Ortszeiten vor 1900: er passt nicht in Minuten.
class SekundenZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // 3208 seconds are 53 minutes and 28 seconds.
        Ortszeit ort = utcZerlegen(sekunden + 3208);
        // The 28 seconds are lost here, so local time worked out from versatzMinuten alone would
        // be 28 seconds off. A cache that relies on the minutes shows up in the comparison below.
        ort.versatzMinuten = 53;
        return ort;
    }
};

// Takes the wrapped zone as the measure and expects the same local time from the wrapper at each
// sampled instant, on days with and without a change of offset.
TEST(TagesweiseZone, GleichDerZoneAuchAmTagDesWechsels) {
    const BerlinZone berlin;
    const SekundenZone sekunden;
    // The casts give the braced list one element type; pointers to different zone classes would
    // not let it be deduced.
    for (const Zeitzone* zone :
         {static_cast<const Zeitzone*>(&berlin), static_cast<const Zeitzone*>(&kWesten),
          static_cast<const Zeitzone*>(&kOsten), static_cast<const Zeitzone*>(&sekunden)}) {
        // One wrapper serves all three spans of a zone, so what it remembers from March is still
        // there when October and September follow.
        const TagesweiseZone gemerkt(*zone);
        // Vor und zurueck ueber drei Wechsel, alle 7 Minuten und 13 Sekunden.
        for (const auto& [von, bis] : {std::pair{"2026-03-27T00:00:00Z", "2026-03-31T00:00:00Z"},
                                       {"2026-10-27T00:00:00Z", "2026-10-23T00:00:00Z"},
                                       {"2026-09-05T00:00:00Z", "2026-09-08T00:00:00Z"}}) {
            // 433 seconds put at least eight samples into each hour, and as 433 leaves 13 over a
            // full minute, the seconds shift from sample to sample.
            const std::int64_t schritt = utc(von) < utc(bis) ? 433 : -433;
            // The step need not land on the end: four days are 345600 seconds, no multiple of 433.
            // The second condition therefore stops once t has passed the end, in either direction,
            // and the first stops on an exact hit, which going backward the second would let
            // through.
            for (std::int64_t t = utc(von); t != utc(bis) && (t < utc(bis)) == (schritt > 0);
                 t += schritt) {
                const Ortszeit soll = zone->zerlegen(t);
                const Ortszeit ist = gemerkt.zerlegen(t);
                // ASSERT stops at the first difference and prints its instant, instead of
                // reporting hundreds of samples after it.
                ASSERT_EQ(std::tie(ist.jahr, ist.monat, ist.tag, ist.stunde, ist.minute,
                                   ist.sekunde, ist.versatzMinuten),
                          std::tie(soll.jahr, soll.monat, soll.tag, soll.stunde, soll.minute,
                                   soll.sekunde, soll.versatzMinuten))
                    << t;
            }
        }
    }
}

}  // namespace
}  // namespace fuhrlog
