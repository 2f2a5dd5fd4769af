/*
 * Pins down the exact bytes the writer hands over for jobs, deliveries and cancellations, and what
 * protokoll remembers after success and failure. A line goes from a schreibe call through
 * protokoll into a BuchSenke, which copies it into the SenkenBuch that the tests read. Time comes
 * from a settable clock, so whole lines can be compared. fortsetzen has to install a sink before
 * anything can be written; calling it again sets number and open job anew and lifts an earlier
 * write failure. The last two tests give written lines back to the readers, so that both sides
 * keep agreeing on the format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "protokoll/auftragsschluessel.h"
#include "protokoll/protokoll.h"
#include "protokoll/senke.h"
#include "protokoll/stromkennung_zeit.h"
#include "protokoll/zeilenpruefung.h"
#include "protokoll/zeilenwege.h"
#include "tests/hilfen/meldungen.h"

namespace fuhrlog {
namespace {

using test::kGestoert;
using test::kKeineDatei;
using test::kSchreibfehler;

using namespace std::string_literals;

constexpr double kUnendlich = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Die Uhr ist ein blosser Funktionszeiger; ihr Zustand liegt deshalb hier.
std::int64_t sUhrzeit = 0;
// Lets a test prove how often the clock was read, or that it was not read at all.
int sUhrAufrufe = 0;

std::int64_t festeUhr() {
    ++sUhrAufrufe;
    return sUhrzeit;
}

// Was die Senke gesehen hat. Liegt ausserhalb der Senke, weil das Protokoll sie besitzt.
struct SenkenBuch {
    std::vector<std::string> uebergaben;  // jeder Aufruf, auch der gescheiterte
    std::string bestaetigt;               // nur, was als geschrieben gemeldet wurde
    bool scheitern = false;
};

class BuchSenke final : public Senke {
  public:
    explicit BuchSenke(SenkenBuch& buch) : buch_(buch) {}

    bool schreiben(const char* daten, std::size_t laenge) override {
        // Recorded before the failure check, so uebergaben also shows attempts that bestaetigt
        // lacks.
        buch_.uebergaben.emplace_back(daten, laenge);
        if (buch_.scheitern) return false;
        buch_.bestaetigt.append(daten, laenge);
        return true;
    }

  private:
    SenkenBuch& buch_;
};

class ProtokollSchreiben : public testing::Test {
  protected:
    void SetUp() override {
        sUhrzeit = 1'700'000'000;  // 2023-11-14T22:13:20Z
        // Globals outlive a single test, so both clock values are set anew here.
        sUhrAufrufe = 0;
        // The last number is 0, so the first line gets seq 1.
        fortsetzen("5c0e9a17b2d43f68", 0);
    }

    // Der Schreiber setzt den Strom sid hinter nummer fort, in das Buch.
    void fortsetzen(std::string sid, std::uint64_t nummer,
                    std::optional<std::string> offenerAuftrag = std::nullopt) {
        // Hands over a new sink on the same book. The book is not emptied, so entries of earlier
        // streams in the same test stay in it.
        protokoll.fortsetzen(std::make_unique<BuchSenke>(buch), std::move(sid), nummer,
                             std::move(offenerAuftrag));
    }

    // Huelle bis einschliesslich des schliessenden Anfuehrungszeichens der Art.
    static std::string huelle(std::uint64_t seq, const std::string& art) {
        // Sid and time are fixed, so this fits only lines of the default stream at the start time.
        // The caller adds a comma and the data, or just the closing brace.
        return R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":)" + std::to_string(seq) +
               R"(,"zeit":"2023-11-14T22:13:20Z","art":")" + art + "\"";
    }

    // Needs at least one handover; back() on an empty vector is undefined.
    const std::string& letzteUebergabe() const { return buch.uebergaben.back(); }

    SenkenBuch buch;
    Protokoll protokoll{&festeUhr};  // nach buch, damit die Senke vor dem Buch verschwindet
    // A marker: if it is still there after a call, the call did not touch the error text.
    std::string fehler = "alt";
};

TEST_F(ProtokollSchreiben, AuftragGenauDieseBytesInEinemAufruf) {
    ASSERT_TRUE(
        protokoll.schreibeAuftrag("Hamburg", "Wien", "Stahlrohre", 18250, "eut2/1.18", fehler));
    ASSERT_EQ(buch.uebergaben.size(), 1u);
    EXPECT_EQ(letzteUebergabe(),
              R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":1,"zeit":"2023-11-14T22:13:20Z",)"
              R"("art":"auftrag","von":"Hamburg","nach":"Wien","ladung":"Stahlrohre",)"
              R"("masseKg":18250,"karte":"eut2/1.18"})"
              "\n");
    EXPECT_EQ(protokoll.letzteNummer(), 1u);
    // Success leaves the caller's text alone, so only the return value tells whether the line was
    // written.
    EXPECT_EQ(fehler, "alt");
}

TEST_F(ProtokollSchreiben, AuftragMaskiertTexteUndSchreibtMasseMitVorzeichen) {
    struct Fall {
        std::string von, nach, ladung;
        std::int64_t masseKg;
        std::string karte;
        std::string nutzdaten;
    };
    const Fall faelle[] = {
        {"", "", "", 0, "", R"("von":"","nach":"","ladung":"","masseKg":0,"karte":"")"},
        {"A", "B", "C", -5, "ats/1.5",
         R"("von":"A","nach":"B","ladung":"C","masseKg":-5,"karte":"ats/1.5")"},
        {"a", "b", "c", INT64_MIN, "k",
         R"("von":"a","nach":"b","ladung":"c","masseKg":-9223372036854775808,"karte":"k")"},
        {"Sankt \"Peter\"\\Ort", "a\tb\nc\r", "\x01\x1f\x7f/", 1, "eut2/1.14",
         R"("von":"Sankt \"Peter\"\\Ort","nach":"a\tb\nc\r","ladung":"\u0001\u001f)"
         "\x7f"
         R"(/","masseKg":1,"karte":"eut2/1.14")"},
        // Kaputtes UTF-8 wuerde die Datei beim naechsten Oeffnen unbrauchbar machen.
        {"K\xc3\xb6ln", "Malm\xc3\xb6", "\xe2\x82\xac", 2, "\xff",
         "\"von\":\"K\xc3\xb6ln\",\"nach\":\"Malm\xc3\xb6\",\"ladung\":\"\xe2\x82\xac\","
         "\"masseKg\":2,\"karte\":\"\xef\xbf\xbd\""},
        {"a\0b"s, "", "", 3, "",
         R"("von":"a\u0000b","nach":"","ladung":"","masseKg":3,"karte":"")"},
    };
    for (const auto& fall : faelle) {
        // Starts over at 0 so that each case gets seq 1, as huelle(1, ...) expects.
        fortsetzen("5c0e9a17b2d43f68", 0);
        ASSERT_TRUE(protokoll.schreibeAuftrag(fall.von, fall.nach, fall.ladung, fall.masseKg,
                                              fall.karte, fehler));
        EXPECT_EQ(letzteUebergabe(), huelle(1, "auftrag") + "," + fall.nutzdaten + "}\n");
    }
}

TEST_F(ProtokollSchreiben, AblieferungMitEinerNachkommastelle) {
    ASSERT_TRUE(protokoll.schreibeAblieferung(612.4, 431, 1854000, 2.5, fehler));
    EXPECT_EQ(letzteUebergabe(),
              R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":1,"zeit":"2023-11-14T22:13:20Z",)"
              R"("art":"abgeliefert","streckeKm":612.4,"fahrzeitMinuten":431,)"
              R"("erloesCents":1854000,"schadenProzent":2.5})"
              "\n");

    struct Fall {
        double streckeKm;
        std::int64_t fahrzeitMinuten, erloesCents;
        double schadenProzent;
        std::string nutzdaten;
    };
    // Infinity and NaN have no JSON form and become 0.0, without a sign. Rounding uses the stored
    // binary value: 99.95 lies slightly above its decimal text and gives 100.0, while 12.25 is
    // exact, a true tie, and goes to the even digit, 12.2.
    const Fall faelle[] = {
        {0.0, 0, 0, 100.0,
         R"("streckeKm":0.0,"fahrzeitMinuten":0,"erloesCents":0,"schadenProzent":100.0)"},
        {kUnendlich, -1, -1854000, kNaN,
         R"("streckeKm":0.0,"fahrzeitMinuten":-1,"erloesCents":-1854000,"schadenProzent":0.0)"},
        {-kUnendlich, INT64_MIN, INT64_MAX, -kNaN,
         R"("streckeKm":0.0,"fahrzeitMinuten":-9223372036854775808,)"
         R"("erloesCents":9223372036854775807,"schadenProzent":0.0)"},
        {99.95, 1, 2, 12.25,
         R"("streckeKm":100.0,"fahrzeitMinuten":1,"erloesCents":2,"schadenProzent":12.2)"},
    };
    for (const auto& fall : faelle) {
        fortsetzen("5c0e9a17b2d43f68", 0);
        ASSERT_TRUE(protokoll.schreibeAblieferung(fall.streckeKm, fall.fahrzeitMinuten,
                                                  fall.erloesCents, fall.schadenProzent, fehler));
        EXPECT_EQ(letzteUebergabe(), huelle(1, "abgeliefert") + "," + fall.nutzdaten + "}\n");
    }
}

TEST_F(ProtokollSchreiben, AbbruchOhneNutzdatenUndOhneKomma) {
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(letzteUebergabe(),
              R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":1,"zeit":"2023-11-14T22:13:20Z",)"
              R"("art":"abgebrochen"})"
              "\n");
}

TEST_F(ProtokollSchreiben, KommaNurVorNutzdatenUndDieKennungMaskiert) {
    // The sid is a"b\c in memory, five characters. Quote and backslash have to be escaped in the
    // line, otherwise it would not be valid JSON.
    fortsetzen("a\"b\\c", 0);
    ASSERT_TRUE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    ASSERT_EQ(buch.uebergaben.size(), 2u);
    EXPECT_EQ(buch.uebergaben[0],
              R"({"v":1,"sid":"a\"b\\c","seq":1,"zeit":"2023-11-14T22:13:20Z","art":"abgeliefert",)"
              R"("streckeKm":1.0,"fahrzeitMinuten":2,"erloesCents":3,"schadenProzent":4.0})"
              "\n");
    EXPECT_EQ(buch.uebergaben[1],
              R"({"v":1,"sid":"a\"b\\c","seq":2,"zeit":"2023-11-14T22:13:20Z","art":"abgebrochen"})"
              "\n");
}

TEST_F(ProtokollSchreiben, ZaehltVonDerLetztenNummerWeiter) {
    fortsetzen("5c0e9a17b2d43f68", 41);
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    ASSERT_TRUE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    EXPECT_EQ(protokoll.letzteNummer(), 43u);
    ASSERT_EQ(buch.uebergaben.size(), 2u);
    EXPECT_EQ(buch.uebergaben[0], huelle(42, "abgebrochen") + "}\n");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(buch.uebergaben[1].rfind(huelle(43, "abgeliefert") + ",", 0), 0u)
        << buch.uebergaben[1];
    // The confirmed bytes are the two lines back to back, with nothing between them.
    EXPECT_EQ(buch.bestaetigt, buch.uebergaben[0] + buch.uebergaben[1]);
}

TEST_F(ProtokollSchreiben, NachSchreibfehlerErreichtNichtsMehrDieSenke) {
    ASSERT_TRUE(protokoll.schreibeAuftrag("A", "B", "C", 1, "k", fehler));
    // A copy taken before the failure, so later checks can show that the open job did not change.
    const std::optional<std::string> auftrag = protokoll.letzterAuftrag();
    ASSERT_TRUE(auftrag);

    buch.scheitern = true;
    EXPECT_FALSE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    EXPECT_EQ(fehler, kSchreibfehler);
    EXPECT_TRUE(protokoll.gestoert());
    // The failed line reached the sink as the second handover but used up no number and did not
    // close the job.
    EXPECT_EQ(protokoll.letzteNummer(), 1u);
    EXPECT_EQ(protokoll.letzterAuftrag(), auftrag);
    EXPECT_EQ(buch.uebergaben.size(), 2u);

    // Auch wenn die Senke wieder koennte: bis zum naechsten oeffnen bleibt es still.
    buch.scheitern = false;
    EXPECT_FALSE(protokoll.schreibeAuftrag("X", "Y", "Z", 9, "k", fehler));
    EXPECT_EQ(fehler, kGestoert);
    // Reset so that the next comparison cannot pass on the text left by the previous call.
    fehler = "alt";
    EXPECT_FALSE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    EXPECT_EQ(fehler, kGestoert);
    fehler = "alt";
    EXPECT_FALSE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(fehler, kGestoert);
    // Still two: the three refused calls ended before the sink.
    EXPECT_EQ(buch.uebergaben.size(), 2u);
    EXPECT_EQ(protokoll.letzteNummer(), 1u);
    EXPECT_EQ(protokoll.letzterAuftrag(), auftrag);
    EXPECT_TRUE(protokoll.gestoert());
}

TEST_F(ProtokollSchreiben, OhneSenkeZuerstDieMeldungDerFehlendenDatei) {
    const std::function<bool(std::string&)> operationen[] = {
        [&](std::string& f) { return protokoll.schreibeAuftrag("A", "B", "C", 1, "k", f); },
        [&](std::string& f) { return protokoll.auftragErfassen("A", "B", "C", 1, "k", f); },
        [&](std::string& f) { return protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, f); },
        [&](std::string& f) { return protokoll.schreibeAbbruch(f); },
    };
    // The second pass has both obstacles at once, an earlier write failure and no sink. The
    // message about the missing file must win.
    for (const bool gestoert : {false, true}) {
        fortsetzen("5c0e9a17b2d43f68", 5, "offen");
        if (gestoert) {
            buch.scheitern = true;
            // The failure sets gestoert and leaves number 5 and the open job as they were.
            ASSERT_FALSE(protokoll.schreibeAbbruch(fehler));
            buch.scheitern = false;
        }
        // Removes the failed attempt, so the final check sees only what arrives after closing.
        buch.uebergaben.clear();
        protokoll.schliessen();
        for (const auto& operation : operationen) {
            fehler = "alt";
            EXPECT_FALSE(operation(fehler));
            EXPECT_EQ(fehler, kKeineDatei);
            // Neither closing nor the refused calls change the flag in either direction.
            EXPECT_EQ(protokoll.gestoert(), gestoert);
        }
    }
    // Number and open job survive schliessen(), so they can still be read when no file is open.
    EXPECT_EQ(protokoll.letzteNummer(), 5u);
    EXPECT_EQ(protokoll.letzterAuftrag(), "offen");
    EXPECT_TRUE(buch.uebergaben.empty());
}

TEST_F(ProtokollSchreiben, OffenerAuftragFolgtNurErfolgreichenZeilen) {
    // The two keys differ only in karte, so a change there alone makes a different job.
    const std::string a = auftragsSchluesselBilden("A", "B", "C", 12000, "eut2/1.14");
    const std::string b = auftragsSchluesselBilden("A", "B", "C", 12000, "eut2/1.15");

    fortsetzen("5c0e9a17b2d43f68", 0, "von frueher");
    ASSERT_TRUE(protokoll.schreibeAuftrag("A", "B", "C", 12000, "eut2/1.14", fehler));
    EXPECT_EQ(protokoll.letzterAuftrag(), a);
    // A new job replaces the open one directly; no delivery or cancellation has to come first.
    ASSERT_TRUE(protokoll.schreibeAuftrag("A", "B", "C", 12000, "eut2/1.15", fehler));
    EXPECT_EQ(protokoll.letzterAuftrag(), b);
    ASSERT_TRUE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    EXPECT_EQ(protokoll.letzterAuftrag(), std::nullopt);
    // Eine Ablieferung ohne offenen Auftrag wird geschrieben wie jede andere.
    ASSERT_TRUE(protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler));
    ASSERT_TRUE(protokoll.schreibeAuftrag("A", "B", "C", 12000, "eut2/1.14", fehler));
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(protokoll.letzterAuftrag(), std::nullopt);
    // Two jobs, two deliveries, another job and a cancellation: six lines.
    EXPECT_EQ(protokoll.letzteNummer(), 6u);
    EXPECT_EQ(fehler, "alt");

    // Gescheiterte Zeilen lassen den offenen Auftrag stehen, gleich welcher Art.
    const std::function<bool()> operationen[] = {
        [&] { return protokoll.schreibeAuftrag("X", "Y", "Z", 1, "k", fehler); },
        [&] { return protokoll.auftragErfassen("X", "Y", "Z", 1, "k", fehler); },
        [&] { return protokoll.schreibeAbbruch(fehler); },
        [&] { return protokoll.schreibeAblieferung(1.0, 2, 3, 4.0, fehler); },
    };
    for (const auto& operation : operationen) {
        // Also lifts the failure of the previous pass. Otherwise the call would report kGestoert
        // and not reach the sink. The sink itself keeps failing, since buch.scheitern stays true.
        fortsetzen("5c0e9a17b2d43f68", 0, a);
        buch.scheitern = true;
        // auftragErfassen gets as far as the sink because X, Y, Z is not the open job a. A repeat
        // of a would succeed without writing.
        EXPECT_FALSE(operation());
        EXPECT_EQ(protokoll.letzterAuftrag(), a);
        EXPECT_EQ(fehler, kSchreibfehler);
    }
}

// Das Spiel wiederholt die Konfiguration: nur ein anderer Auftrag als der offene wird eine
// Zeile, verglichen mit den Texten, wie sie in der Zeile stehen.
TEST_F(ProtokollSchreiben, AuftragErfassenSchreibtNurNeueAuftraege) {
    const auto erfassen = [&](std::string_view von, std::int64_t masse = 1) {
        return protokoll.auftragErfassen(von, "B", "C", masse, "eut2/1.14", fehler);
    };
    ASSERT_TRUE(erfassen("A"));
    // A repeat returns true although nothing is written; true means the job is on record, not that
    // a line was added.
    ASSERT_TRUE(erfassen("A"));
    EXPECT_EQ(buch.uebergaben.size(), 1u);
    ASSERT_TRUE(erfassen("A", 2));
    // A lone 0xf6 is not valid UTF-8, so the line holds a replacement for it. Comparing the raw
    // text with that would make the repeat look like a new job.
    ASSERT_TRUE(erfassen("K\xf6ln"));
    ASSERT_TRUE(erfassen("K\xf6ln"));
    // The lines so far: A with mass 1, A with mass 2, and the repaired name.
    EXPECT_EQ(buch.uebergaben.size(), 3u);
    // Beendet, ob durch eine Zeile oder ohne, ist derselbe Auftrag wieder neu.
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    ASSERT_TRUE(erfassen("K\xf6ln"));
    // Closes the job without a line and without using a number.
    protokoll.auftragBeenden();
    ASSERT_TRUE(erfassen("K\xf6ln"));
    // The three from before, the cancellation and the same job written twice more. The number is 6
    // as well, so repeats use none up.
    EXPECT_EQ(buch.uebergaben.size(), 6u);
    EXPECT_EQ(protokoll.letzteNummer(), 6u);
    EXPECT_EQ(fehler, "alt");
}

TEST_F(ProtokollSchreiben, ZeitWirdJeZeileEinmalGenommenUndNichtKorrigiert) {
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    // One hour back turns 22:13:20 into 21:13:20. The number still rises, so seq gives the order
    // of the lines and zeit does not.
    sUhrzeit -= 3600;  // zurueckgestellte Uhr
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    EXPECT_EQ(sUhrAufrufe, 3);
    ASSERT_EQ(buch.uebergaben.size(), 3u);
    EXPECT_EQ(buch.uebergaben[0], huelle(1, "abgebrochen") + "}\n");
    EXPECT_EQ(buch.uebergaben[1], huelle(2, "abgebrochen") + "}\n");
    EXPECT_EQ(buch.uebergaben[2],
              R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":3,"zeit":"2023-11-14T21:13:20Z",)"
              R"("art":"abgebrochen"})"
              "\n");
}

TEST_F(ProtokollSchreiben, OhneEigeneUhrGiltDieSystemzeit) {
    Protokoll systemuhr;
    systemuhr.fortsetzen(std::make_unique<BuchSenke>(buch), "5c0e9a17b2d43f68", 0);
    // The second may change while the line is written, so each second from vorher to nachher is
    // accepted.
    const auto vorher = static_cast<std::int64_t>(std::time(nullptr));
    ASSERT_TRUE(systemuhr.schreibeAbbruch(fehler));
    const auto nachher = static_cast<std::int64_t>(std::time(nullptr));
    const std::string zeile = letzteUebergabe();
    const auto zeit = nlohmann::json::parse(zeile).at("zeit").get<std::string>();
    bool gefunden = false;
    for (std::int64_t t = vorher; t <= nachher; ++t) gefunden = gefunden || zeit == zeitText(t);
    EXPECT_TRUE(gefunden) << zeit;
    // The fixture's clock belongs to the other object and must not have been asked.
    EXPECT_EQ(sUhrAufrufe, 0);
}

// Der schnelle Weg des Lesers kennt die Gestalt der Zeilen des Schreibers; weicht der Schreiber
// davon ab, liefe jede Zeile still ueber den langsamen Parser. Jede Art, mit leeren und
// maskierten Texten, UTF-8 und Werten an den Grenzen. Nur Kommazahlen ab 10^14 laesst der
// schnelle Weg mit Absicht dem Parser: dort ist eine Division durch 10 nicht mehr exakt.
TEST_F(ProtokollSchreiben, JedeZeileDesSchreibersNimmtDenSchnellenWeg) {
    // Leaves room for exactly the 16 lines below, so the last one carries the largest 64-bit
    // number and the reader has to cope with it too.
    fortsetzen("s\"i\\d\xc3\xa4\x01", std::numeric_limits<std::uint64_t>::max() - 16);
    // The s suffix keeps the null byte near the end; a plain literal converted to std::string
    // would stop there. The rest mixes escapes, a bare 0x7f and characters of two, three and four
    // UTF-8 bytes.
    const std::string boese = "\"\\\t\n\r\x01\x1f\x7f \xc3\xb6\xe2\x86\x92\xf0\x9f\x9a\x9a\0x"s;
    ASSERT_TRUE(protokoll.schreibeAuftrag("", "", "", 0, "", fehler));
    ASSERT_TRUE(protokoll.schreibeAuftrag(boese, boese, boese, INT64_MIN, boese, fehler));
    ASSERT_TRUE(protokoll.schreibeAuftrag("\xff\xc3", "a", "b", INT64_MAX, "eut2/1.14", fehler));
    // These values must all give lines for the fast path, including the non-finite ones and 1e300.
    const double zahlen[] = {0.0,  -0.0,     0.04,       -0.05, 612.4, 99999999999999.9,
                             1e13, -9.99e13, kUnendlich, kNaN,  1e300};
    for (const double wert : zahlen) {
        // The negated value goes into the second decimal field, so each number is written with
        // both signs.
        ASSERT_TRUE(protokoll.schreibeAblieferung(wert, INT64_MIN, INT64_MAX, -wert, fehler));
    }
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));
    // Has to stay the last line: the loop below expects the fast path to refuse only this one.
    ASSERT_TRUE(protokoll.schreibeAblieferung(1e14, 0, 0, 0.0, fehler));
    // 3 jobs, 11 deliveries from the list, 1 cancellation and 1 final delivery make 16.
    ASSERT_EQ(protokoll.letzteNummer(), std::numeric_limits<std::uint64_t>::max());
    for (std::size_t i = 0; i < buch.uebergaben.size(); ++i) {
        std::string zeile = buch.uebergaben[i];
        // Both readers take the line without its line feed.
        zeile.pop_back();
        Zeilenfelder schnell;
        Zeilenfelder parser;
        std::size_t stelle = 0;
        const bool schnellerWeg = schreiberzeileLesen(zeile, schnell);
        // The parser has to accept each line, including the one the fast path leaves to it.
        ASSERT_TRUE(parserzeileLesen(zeile, parser, stelle)) << zeile;
        if (i + 1 < buch.uebergaben.size()) {
            EXPECT_TRUE(schnellerWeg) << zeile;
            // Accepting is not enough: both ways have to deliver the same fields, or the result
            // would depend on which one was taken.
            EXPECT_TRUE(schnell == parser) << zeile;
        } else {
            // If the fast path took this line, it would go beyond the range in which its division
            // is exact.
            EXPECT_FALSE(schnellerWeg) << zeile;
        }
    }
}

// Was der Schreiber schreibt, muss der Leser annehmen, und der zurueckgelesene Auftrag muss
// denselben Schluessel ergeben.
TEST_F(ProtokollSchreiben, LeserNimmtJedeGeschriebeneZeileAn) {
    fortsetzen("s\"i\\d\xc3\xa4", 9);
    const std::string von = "Sankt \"Peter\"\\Ort\t\x01";
    const std::string nach = "K\xc3\xb6ln\n";
    const std::string ladung = "a\0b\x1f"s;
    ASSERT_TRUE(protokoll.schreibeAuftrag(von, nach, ladung, -12000, "eut2/1.14", fehler));
    // Fetched now, because the delivery below closes the job and clears the key.
    const std::optional<std::string> schluessel = protokoll.letzterAuftrag();
    ASSERT_TRUE(protokoll.schreibeAblieferung(kNaN, 5, 6, 100.0, fehler));
    ASSERT_TRUE(protokoll.schreibeAbbruch(fehler));

    const char* arten[] = {"auftrag", "abgeliefert", "abgebrochen"};
    ASSERT_EQ(buch.uebergaben.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        std::string zeile = buch.uebergaben[i];
        ASSERT_EQ(zeile.back(), '\n');
        zeile.pop_back();
        // nach contains a line feed. It has to be escaped in the line, since a raw one would split
        // the record in two.
        EXPECT_EQ(zeile.find('\n'), std::string::npos);
        Zeilenkopf kopf;
        std::string grund;
        ASSERT_TRUE(zeilePruefen(zeile, kopf, grund)) << zeile << "\n" << grund;
        EXPECT_EQ(kopf.sid, protokoll.stromkennung());
        // The stream continues after 9, so the three lines carry 10, 11 and 12.
        EXPECT_EQ(kopf.seq, 10 + i);
        EXPECT_EQ(kopf.art, arten[i]);
    }

    const auto auftrag = nlohmann::json::parse(buch.uebergaben[0]);
    // The texts are valid UTF-8, so they must come back unchanged, with control characters and the
    // null byte in ladung.
    EXPECT_EQ(auftrag.at("von"), von);
    EXPECT_EQ(auftrag.at("nach"), nach);
    EXPECT_EQ(auftrag.at("ladung"), ladung);
    // The key kept while writing equals the one built from the line read back. If they differed, a
    // job repeated after reopening would count as new and be written twice.
    EXPECT_EQ(schluessel, auftragsSchluesselBilden(auftrag.at("von").get<std::string>(),
                                                   auftrag.at("nach").get<std::string>(),
                                                   auftrag.at("ladung").get<std::string>(),
                                                   auftrag.at("masseKg").get<std::int64_t>(),
                                                   auftrag.at("karte").get<std::string>()));
}

}  // namespace
}  // namespace fuhrlog
