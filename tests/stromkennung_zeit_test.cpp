/*
 * Checks how seconds since 1970 become UTC text, where system time is cut off, and how two 32-bit
 * random numbers form a 16-digit hex id. The text is compared with fixed examples and then, for
 * each day of the supported range, with a calendar counted independently. The id is built from a
 * fixed sequence of numbers, from the same kind of sequence with one draw made to fail, and
 * finally from the system's random source.
 */
#include "protokoll/stromkennung_zeit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "tests/hilfen/stoerplattform.h"

namespace fuhrlog {
namespace {

using test::Aufruf;
using test::StoerPlattform;

// Both bounds are inclusive: twelve hours before 1970 and 3001-01-19T21:59:59Z. One second beyond
// either, zeitText falls back to the text for 0.
constexpr std::int64_t kFrueheste = -43'200;
constexpr std::int64_t kSpaeteste = 32'536'850'399;

TEST(ZeitText, Beispielwerte) {
    struct Fall {
        std::int64_t sekunden;
        const char* erwartet;
    };
    // Besides the bounds, the table covers the century rule: 2000 has a 29 February, while 2100
    // goes from 28 February straight to 1 March.
    const Fall faelle[] = {
        {0, "1970-01-01T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {kFrueheste, "1969-12-31T12:00:00Z"},
        {kFrueheste - 1, "1970-01-01T00:00:00Z"},
        {951'782'400, "2000-02-29T00:00:00Z"},
        {946'684'799, "1999-12-31T23:59:59Z"},
        {946'684'800, "2000-01-01T00:00:00Z"},
        {1'700'000'000, "2023-11-14T22:13:20Z"},
        {4'107'542'400, "2100-03-01T00:00:00Z"},
        {kSpaeteste, "3001-01-19T21:59:59Z"},
        {kSpaeteste + 1, "1970-01-01T00:00:00Z"},
        {INT64_MIN, "1970-01-01T00:00:00Z"},
        {INT64_MAX, "1970-01-01T00:00:00Z"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(zeitText(fall.sekunden), fall.erwartet) << "t = " << fall.sekunden;
    }
}

// Unabhaengige Rechnung: Tag fuer Tag weiterzaehlen, so faellt jeder Fehler der
// Zyklusrechnung an irgendeinem Datum auf.
bool istSchaltjahr(int jahr) {
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

// Expects monat from 1 to 12; the table is indexed from 0.
int tageImMonat(int jahr, int monat) {
    static constexpr int tage[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monat == 2 && istSchaltjahr(jahr) ? 29 : tage[monat - 1];
}

// For sekundeImTag 79'199 the divisions give 21, 59 and 59, so the text ends in T21:59:59Z. A
// four-digit year needs 20 characters plus the terminator, well within the buffer.
std::string erwarteterText(int jahr, int monat, int tag, std::int64_t sekundeImTag) {
    char puffer[96];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", jahr, monat, tag,
                  static_cast<int>(sekundeImTag / 3600), static_cast<int>(sekundeImTag / 60 % 60),
                  static_cast<int>(sekundeImTag % 60));
    return puffer;
}

TEST(Systemzeit, JenseitsDerGrenzeDerWindowsLaufzeitGiltMinusEins) {
    EXPECT_EQ(systemzeitBegrenzen(0), 0);
    EXPECT_EQ(systemzeitBegrenzen(1'700'000'000), 1'700'000'000);
    EXPECT_EQ(systemzeitBegrenzen(32'536'799'999), 32'536'799'999);  // 3001-01-19T07:59:59Z
    EXPECT_EQ(systemzeitBegrenzen(32'536'800'000), -1);
    // zeitText could still render this second, but the cut-off lies 14 hours below its upper
    // bound, so the value becomes -1 first and prints as the last second of 1969.
    EXPECT_EQ(zeitText(systemzeitBegrenzen(32'536'850'399)), "1969-12-31T23:59:59Z");
}

TEST(ZeitText, StimmtJedenTagMitDemGezaehltenKalenderUeberein) {
    // This date belongs to tagNummer -1 below; calendar and day number must advance together, or
    // each later comparison is off.
    int jahr = 1969;
    int monat = 12;
    int tag = 31;
    std::int64_t gepruefteTage = 0;
    for (std::int64_t tagNummer = -1;; ++tagNummer) {
        const std::int64_t tagesAnfang = tagNummer * 86'400;
        if (tagesAnfang > kSpaeteste) break;
        // Clamping shortens only the first and last day: the first starts at noon, the last ends
        // at 21:59:59.
        const std::int64_t erste = std::max(tagesAnfang, kFrueheste);
        const std::int64_t letzte = std::min(tagesAnfang + 86'399, kSpaeteste);
        // Eine wandernde Sekunde dazwischen, damit alle Stunden und Minuten vorkommen.
        const std::int64_t mitte =
            erste + (tagNummer * 7'919 % 86'400 + 86'400) % (letzte - erste + 1);
        // mitte moves on by 7'919 seconds a day, and adding 86'400 keeps the remainder from going
        // negative. On day -1 that gives 78'481, which modulo the 43'200 seconds left is 35'281,
        // so t is -7'919.
        for (const std::int64_t t : {erste, mitte, letzte}) {
            // ASSERT stops at the first wrong date; EXPECT could flood the output with over a
            // million failures.
            ASSERT_EQ(zeitText(t), erwarteterText(jahr, monat, tag, t - tagesAnfang))
                << "t = " << t;
        }
        ++gepruefteTage;
        // Carries day into month and month into year: after 1969-12-31, tag 32 exceeds 31 and
        // monat 13 exceeds 12, giving 1970-01-01.
        if (++tag > tageImMonat(jahr, monat)) {
            tag = 1;
            if (++monat > 12) {
                monat = 1;
                ++jahr;
            }
        }
    }
    // Der Lauf muss wirklich bis zum 19. Januar 3001 gekommen sein.
    EXPECT_EQ(jahr * 10'000 + monat * 100 + tag, 3001'01'20);
    // Day numbers -1 to 376'583, both included.
    EXPECT_EQ(gepruefteTage, 376'585);
}

TEST(StromkennungAus, ObereHaelfteZuerstMitFuehrendenNullen) {
    struct Fall {
        std::uint32_t a;
        std::uint32_t b;
        const char* erwartet;
    };
    // Without padding each half to eight digits, the first case would shrink to "12abcd9" and
    // different pairs could yield the same text.
    const Fall faelle[] = {
        {0x0012abcd, 0x9, "0012abcd00000009"},
        {0, 1, "0000000000000001"},
        {0, 0, "0000000000000000"},
        {0xffffffff, 0xffffffff, "ffffffffffffffff"},
        {0x89abcdef, 0x01234567, "89abcdef01234567"},
    };
    for (const auto& fall : faelle) {
        EXPECT_EQ(stromkennungAus(fall.a, fall.b), fall.erwartet);
    }
}

// Zufall in fester Folge; alles andere der Plattform wird hier nie gebraucht.
class FesterZufall final : public Plattform {
  public:
    explicit FesterZufall(std::deque<std::uint32_t> werte) : werte_(std::move(werte)) {}

    // Hands out the values from the front; once they run out it reports failure and leaves wert
    // unchanged.
    bool zufallsZahl(std::uint32_t& wert) noexcept override {
        if (werte_.empty()) return false;
        wert = werte_.front();
        werte_.pop_front();
        return true;
    }

    // From here on the overrides fail or give an empty answer, so code that came to depend on them
    // would not be handed a false success.
    Oeffnung journalOeffnen(const std::string&, Zugriff, std::FILE*&,
                            std::error_code&) noexcept override {
        return Oeffnung::gescheitert;
    }
    bool lesen(std::FILE*, std::uint64_t, char*, std::size_t, std::size_t&) noexcept override {
        return false;
    }
    bool groesse(std::FILE*, std::uint64_t&) noexcept override { return false; }
    Sperre sperren(std::FILE*, std::error_code&) noexcept override { return Sperre::gescheitert; }
    bool kuerzen(std::FILE*, std::uint64_t, std::error_code&) noexcept override { return false; }
    std::size_t schreiben(std::FILE*, const char*, std::size_t) noexcept override { return 0; }
    bool leeren(std::FILE*) noexcept override { return false; }
    bool festschreiben(std::FILE*) noexcept override { return false; }
    void schliessen(std::FILE*) noexcept override {}
    bool gibtEs(const std::string&) noexcept override { return false; }
    bool istOrdner(const std::string&) noexcept override { return false; }
    bool ordnerErstellen(const std::string&, std::error_code&) noexcept override { return false; }
    bool ordnerFestschreiben(const std::string&) noexcept override { return false; }
    std::string systemText(const std::error_code&) override { return {}; }

  private:
    std::deque<std::uint32_t> werte_;
};

TEST(NeueStromkennung, ErsteZiehungIstDieObereHaelfte) {
    FesterZufall zufall({0x0012abcd, 0x9});
    std::string kennung = "alt";
    ASSERT_TRUE(neueStromkennung(zufall, kennung));
    EXPECT_EQ(kennung, "0012abcd00000009");
}

TEST(NeueStromkennung, VersagenderZufallLaesstKennungUnberuehrt) {
    // k = 2 is the telling case: the first half has already been drawn when the second draw fails,
    // yet no partial id may reach the caller. Two values are in store, so the failure comes from
    // the wrapper and not from an empty queue.
    for (const std::size_t k : {1u, 2u}) {
        FesterZufall zufall({0x11111111, 0x22222222});
        StoerPlattform stoer(zufall);
        stoer.scheitern(Aufruf::zufallsZahl, k);
        std::string kennung = "alt";
        EXPECT_FALSE(neueStromkennung(stoer, kennung)) << "Ziehung " << k;
        EXPECT_EQ(kennung, "alt") << "Ziehung " << k;
    }
}

TEST(NeueStromkennung, AusDemSystemzufall16KleineHexziffern) {
    std::string erste;
    std::string zweite;
    ASSERT_TRUE(neueStromkennung(systemPlattform(), erste));
    ASSERT_TRUE(neueStromkennung(systemPlattform(), zweite));
    for (const std::string& kennung : {erste, zweite}) {
        ASSERT_EQ(kennung.size(), 16u) << kennung;
        // Capital letters would fail here too, since only lowercase digits are listed.
        EXPECT_EQ(kennung.find_first_not_of("0123456789abcdef"), std::string::npos) << kennung;
    }
    // Jede Kennung zieht frisch; gleich waeren sie nur mit Wahrscheinlichkeit 2^-64.
    EXPECT_NE(erste, zweite);
}

}  // namespace
}  // namespace fuhrlog
