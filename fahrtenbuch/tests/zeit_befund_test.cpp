// Zeiten, die letzten Fahrten und der Befund einer abgelehnten Datei: reine Funktionen auf Bytes.
#include <gtest/gtest.h>

#include "fahrtenbuch/kern/befund.h"
#include "fahrtenbuch/kern/zeit.h"
#include "fahrtenbuch/tests/beispiel.h"

namespace fuhrlog {
namespace {

// Checks time parsing and zone offsets, the bounded list of recent trips, and the diagnosis of
// rejected input, all on values built in memory. The diagnosis tests share one path: zeilen or the
// example log supplies bytes, the test damages or joins them, and befundVon runs fahrtenLesen and
// passes its Lesung on to befundErheben together with the same bytes. Optional results are
// asserted before they are dereferenced. WechselZone stands in for a real time zone, so the offset
// tests do not depend on the machine's settings.
TEST(Zeit, LesenUndZerlegenSindUmkehrungen) {
    EXPECT_EQ(zeitLesen("1970-01-01T00:00:00Z"), 0);
    EXPECT_EQ(zeitLesen("2026-03-29T01:00:00Z"), 1774746000);
    EXPECT_EQ(zeitLesen("1969-12-31T23:59:59Z"), -1);
    EXPECT_EQ(zeitLesen("2000-02-29T12:00:00Z"), 951825600);
    // Ueber Jahrhunderte, Schaltjahre und die Zeit vor 1970 hinweg.
    for (std::int64_t s = -62135596800; s < 253402300800; s += 7654321 * 13 + 17) {
        // The stride is 99506190 seconds, or 1151 days plus 16:36:30, so the samples drift through
        // the time of day as well as through months and leap years.
        const Ortszeit o = utcZerlegen(s);
        EXPECT_EQ(kalenderSekunden(o), s);
        if (o.jahr < 0 || o.jahr > 9999) continue;
        // Adding a power of ten and cutting off the leading 1 pads with zeros: year 33 becomes
        // 10033 and then "0033", month 3 becomes 103 and then "03".
        const std::string text = std::to_string(10000 + o.jahr).substr(1) + "-" +
                                 std::to_string(100 + o.monat).substr(1) + "-" +
                                 std::to_string(100 + o.tag).substr(1) + "T" +
                                 std::to_string(100 + o.stunde).substr(1) + ":" +
                                 std::to_string(100 + o.minute).substr(1) + ":" +
                                 std::to_string(100 + o.sekunde).substr(1) + "Z";
        // ASSERT ends the test at the first bad round trip instead of repeating the failure for
        // thousands of samples.
        ASSERT_EQ(zeitLesen(text), s) << text;
    }
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 above. The
    // other entries break a range, a separator or the closing Z.
    for (const char* falsch :
         {"2026-02-29T00:00:00Z", "2100-02-29T00:00:00Z", "2026-04-31T00:00:00Z",
          "2026-00-10T00:00:00Z", "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z",
          "2026-01-01 00:00:00Z", "2026-01-01T00:00:00", "2026-01-01T00:00:00+01", "z", ""}) {
        // This tests for an empty optional, not for the number zero: the epoch itself parses to a
        // valid 0.
        EXPECT_FALSE(zeitLesen(falsch)) << falsch;
    }
}

TEST(Zeit, ZonenNamen) {
    // Whole hours drop the minutes, and the sign covers both parts: -570 is minus 9 hours 30
    // minutes, hence "UTC-9:30".
    const std::pair<int, std::string_view> faelle[] = {
        {0, "UTC"},        {60, "UTC+1"},      {120, "UTC+2"},    {-300, "UTC-5"},
        {330, "UTC+5:30"}, {-570, "UTC-9:30"}, {345, "UTC+5:45"},
    };
    for (const auto& [minuten, name] : faelle) EXPECT_EQ(versatzName(minuten), name);
    EXPECT_EQ(zonenName({60, 120}), "UTC+1/UTC+2");
    // No offsets at all is treated as plain UTC.
    EXPECT_EQ(zonenName({}), "UTC");
}

// Wechselt zu einem festen Zeitpunkt von +1 auf +2 Stunden.
class WechselZone final : public Zeitzone {
  public:
    explicit WechselZone(std::int64_t wechsel) : wechsel_(wechsel) {}
    // Shifts the instant by the offset and splits the result as if it were UTC. With the change at
    // 01:00:00Z, one second earlier gives 01:59:59 local time and the change itself gives
    // 03:00:00.
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        // The second of the change already belongs to the new offset; the range checks below rely
        // on this.
        const int minuten = sekunden < wechsel_ ? 60 : 120;
        Ortszeit o = utcZerlegen(sekunden + minuten * 60);
        // Has to be set afterwards, because utcZerlegen only sees the shifted seconds and cannot
        // know the offset behind them.
        o.versatzMinuten = minuten;
        return o;
    }

  private:
    std::int64_t wechsel_;
};

TEST(Zeit, VersaetzeImZeitraumFindenJedenWechsel) {
    const std::int64_t wechsel = *zeitLesen("2026-03-29T01:00:00Z");
    const WechselZone zone(wechsel);
    // The range ends on the last second before the change, so the second offset must not appear.
    EXPECT_EQ(versaetzeImZeitraum(zone, wechsel - 86400 * 30, wechsel - 1), (std::vector<int>{60}));
    // Ein Wechsel mitten zwischen zwei Tagesproben.
    EXPECT_EQ(versaetzeImZeitraum(zone, wechsel - 86400 * 30 + 7, wechsel + 86400 * 30),
              (std::vector<int>{60, 120}));
    // A range whose start and end coincide still covers that one instant.
    EXPECT_EQ(versaetzeImZeitraum(zone, wechsel, wechsel), (std::vector<int>{120}));
}

TEST(LetzteFahrten, BehaeltDieNeuestenZuerst) {
    // Five trips go into room for three: 1 and 2 drop out, while gesamt still counts all five.
    LetzteFahrten letzte(3);
    for (std::size_t i = 1; i <= 5; ++i) {
        Fahrt f;
        f.auftragZeile = i;
        letzte.aufnehmen(f);
    }
    const std::vector<Fahrt> liste = letzte.neuesteZuerst();
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].auftragZeile, 5u);
    EXPECT_EQ(liste[1].auftragZeile, 4u);
    EXPECT_EQ(liste[2].auftragZeile, 3u);
    EXPECT_EQ(letzte.gesamt(), 5u);

    LetzteFahrten wenige(10);
    wenige.aufnehmen(Fahrt{});
    EXPECT_EQ(wenige.neuesteZuerst().size(), 1u);
    // With no room nothing is kept, yet the trip is still counted.
    LetzteFahrten keine(0);
    keine.aufnehmen(Fahrt{});
    EXPECT_TRUE(keine.neuesteZuerst().empty());
    EXPECT_EQ(keine.gesamt(), 1u);
}

TEST(Befund, Utf8Laenge) {
    // Each entry pairs bytes with the length of the character at offset 0, where 0 means there is
    // no valid one. ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000, both outside what
    // UTF-8 permits.
    const std::pair<std::string_view, std::size_t> faelle[] = {
        {"a", 1},
        {"\xc3\xbc", 2},
        {"\xe2\x82\xac", 3},
        {"\xf0\x9f\x9a\x9a", 4},
        {"\xc0\x80", 0},          // ueberlang
        {"\xe0\x80\x80", 0},      // ueberlang
        {"\xed\xa0\x80", 0},      // Ersatzzeichen von UTF-16
        {"\xf4\x90\x80\x80", 0},  // jenseits von U+10FFFF
        {"\xfc", 0},
        {"\xc3", 0},  // abgeschnitten
        {"\x80", 0},
    };
    for (const auto& [text, laenge] : faelle) EXPECT_EQ(utf8Laenge(text, 0), laenge) << text;
    EXPECT_EQ(windows1252Zeichen(0xfc), "\xc3\xbc");
    EXPECT_EQ(windows1252Zeichen(0x80), "\xe2\x82\xac");
    EXPECT_EQ(windows1252Zeichen(0x9f), "\xc5\xb8");
    // Windows-1252 assigns no character to 0x81, so the result is empty. The encoding test below
    // uses the same byte for text that fits neither encoding.
    EXPECT_EQ(windows1252Zeichen(0x81), "");
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// Callers may pass a temporary string, so whatever they read from the Befund later must not point
// into that text.
Befund befundVon(std::string_view inhalt) {
    const Lesung lesung = fahrtenLesen(inhalt, {});
    EXPECT_FALSE(lesung.brauchbar);
    return befundErheben(inhalt, lesung);
}

// Builds one record per line, numbered from ab to ab + paare - 1: two lines from 4 carry 4 and 5.
// Each ends in a newline, so results can be joined directly and size() is the offset where the
// next part starts.
std::string zeilen(std::size_t paare, std::string_view sid = "5c0e9a17b2d43f68",
                   std::uint64_t ab = 1) {
    std::string text;
    for (std::uint64_t seq = ab; seq < ab + paare; ++seq) {
        text += "{\"v\":1,\"sid\":\"" + std::string(sid) + "\",\"seq\":" + std::to_string(seq) +
                ",\"zeit\":\"2026-01-01T00:00:00Z\",\"art\":\"abgebrochen\"}\n";
    }
    return text;
}

TEST(Befund, ErkenntAndereKodierungen) {
    const std::string gut = beispiel::imSpeicher(beispiel::halbesJahr(false));
    std::string utf16le = "\xff\xfe";
    std::string utf16be;
    // Widens each byte to two: 'A' becomes 41 00 in the first string and 00 41 in the second. Only
    // the first starts with a byte order mark, so the second has to be recognised by its bytes
    // alone.
    for (const char zeichen : gut.substr(0, 300)) {
        utf16le += zeichen;
        utf16le += '\0';
        utf16be += '\0';
        utf16be += zeichen;
    }
    std::string ansi = gut;
    // "München" im ANSI-Zeichensatz: ein Byte 0xFC statt C3 BC.
    const std::size_t ue = ansi.find("\xc3\xbc");
    // Without a match, replace would throw on npos.
    ASSERT_NE(ue, std::string::npos);
    ansi.replace(ue, 2, "\xfc");
    std::string fremd = gut;
    // Starts again from the intact text, so ue still fits. A lone 0x81 is a continuation byte
    // without a lead byte.
    fremd.replace(ue, 2, "\x81");

    const Befund le = befundVon(utf16le);
    ASSERT_TRUE(le.kodierung);
    EXPECT_EQ(le.kodierung->art, Kodierung::utf16);
    EXPECT_TRUE(le.kodierung->bom);
    const Befund be = befundVon(utf16be);
    ASSERT_TRUE(be.kodierung);
    EXPECT_EQ(be.kodierung->art, Kodierung::utf16);
    EXPECT_FALSE(be.kodierung->bom);

    const Befund a = befundVon(ansi);
    ASSERT_TRUE(a.kodierung);
    EXPECT_EQ(a.kodierung->art, Kodierung::windows1252);
    // Everything before the replaced character is unchanged, so the offset found in the intact
    // text is also where the stray byte sits.
    EXPECT_EQ(a.kodierung->versatz, ue);
    EXPECT_EQ(a.kodierung->byte, 0xfc);
    EXPECT_EQ(a.kodierung->alsWindows1252, "\xc3\xbc");
    // Only the first occurrence was replaced, so exactly one byte is out of place.
    EXPECT_EQ(a.kodierung->anzahl, 1u);
    const Befund f = befundVon(fremd);
    ASSERT_TRUE(f.kodierung);
    EXPECT_EQ(f.kodierung->art, Kodierung::keinUtf8);

    // Eine kaputte Zeile in sauberem UTF-8: kein Verdacht auf eine Kodierung, die Zeile steht da.
    const std::string kaputt = zeilen(3) + "{\"v\":1,\"sid\"}\n" + zeilen(2, "5c0e9a17b2d43f68", 4);
    // The records after the broken line carry on with 4 and 5 under the same identifier, so
    // nothing suggests a new stream. The reported line comes without its newline.
    const Befund k = befundVon(kaputt);
    EXPECT_FALSE(k.kodierung);
    EXPECT_FALSE(k.zweiterStrom);
    EXPECT_EQ(k.zeile, "{\"v\":1,\"sid\"}");
}

TEST(Befund, ZweiAneinandergehaengteFahrtenbuecher) {
    const std::string erstes = zeilen(4, "aaaaaaaaaaaaaaaa");
    const Befund fremd = befundVon(erstes + zeilen(3, "bbbbbbbbbbbbbbbb"));
    ASSERT_TRUE(fremd.zweiterStrom);
    const ZweiterStrom& s = *fremd.zweiterStrom;
    EXPECT_EQ(s.zeile, 5u);
    EXPECT_EQ(s.versatz, erstes.size());
    EXPECT_EQ(s.ersteKennung, "aaaaaaaaaaaaaaaa");
    EXPECT_EQ(s.ersteDatensaetze, 4u);
    EXPECT_EQ(s.zweiteKennung, "bbbbbbbbbbbbbbbb");
    EXPECT_EQ(s.zweiteDatensaetze, 3u);
    EXPECT_TRUE(s.zweiterBrauchbar);

    // Dieselbe Datei zweimal: gleiche Kennung, die Nummer beginnt von vorn.
    const Befund doppelt = befundVon(erstes + erstes);
    ASSERT_TRUE(doppelt.zweiterStrom);
    EXPECT_EQ(doppelt.zweiterStrom->zweiteKennung, "aaaaaaaaaaaaaaaa");
    // With equal identifiers, the number dropping from 4 back to 1 is what marks the new start.
    EXPECT_EQ(doppelt.zweiterStrom->zweiteErsteNummer, 1u);

    // Drei Dateien: der zweite Teil wird selbst abgelehnt, gezaehlt ist bis dorthin.
    const Befund drei =
        befundVon(erstes + zeilen(2, "bbbbbbbbbbbbbbbb") + zeilen(1, "cccccccccccccccc"));
    ASSERT_TRUE(drei.zweiterStrom);
    // The third identifier ends the count after two records, and also makes the second part
    // unusable when read on its own.
    EXPECT_EQ(drei.zweiterStrom->zweiteDatensaetze, 2u);
    EXPECT_FALSE(drei.zweiterStrom->zweiterBrauchbar);

    // Eine Nummer, die zurueckfaellt, aber nicht von vorn beginnt, ist kein zweiter Strom;
    // eine leere Datei davor auch nicht.
    EXPECT_FALSE(befundVon(zeilen(4) + zeilen(1, "5c0e9a17b2d43f68", 3)).zweiterStrom);
    EXPECT_FALSE(befundVon("kaputt\n" + zeilen(2)).zweiterStrom);
}

}  // namespace
}  // namespace fuhrlog
