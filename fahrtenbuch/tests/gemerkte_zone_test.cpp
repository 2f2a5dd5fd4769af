// Die Zone, die sich die Wechsel einer anderen merkt: dieselben Ortszeiten wie die Zone selbst,
// auch an jedem Wechsel, mit Versaetzen in Sekunden und fuer viele Threads zugleich.
#include "fahrtenbuch/kern/gemerkte_zone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <tuple>
#include <vector>

#include "fahrtenbuch/befehle/ortszeit.h"

namespace fuhrlog {
namespace {

std::int64_t utc(const char* text) {
    return *zeitLesen(text);
}

// Die Regel der EU fuer jedes Jahr: Sommerzeit vom letzten Sonntag im Maerz bis zum letzten im
// Oktober, jeweils 01:00 UTC.
class EuRegel final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        aufrufe.fetch_add(1, std::memory_order_relaxed);
        const int jahr = utcZerlegen(sekunden).jahr;
        const bool sommer =
            sekunden >= letzterSonntag(jahr, 3) && sekunden < letzterSonntag(jahr, 10);
        const int minuten = sommer ? 120 : 60;
        Ortszeit ort = utcZerlegen(sekunden + minuten * 60);
        ort.versatzMinuten = minuten;
        return ort;
    }
    static std::int64_t letzterSonntag(int jahr, int monat) {
        Ortszeit ende;
        ende.jahr = jahr;
        ende.monat = monat;
        ende.tag = 31;
        ende.stunde = 1;
        const std::int64_t einunddreissigster = kalenderSekunden(ende);
        // Der 1.1.1970 war ein Donnerstag.
        const std::int64_t tag = einunddreissigster / 86400;
        const std::int64_t wochentag = ((tag + 3) % 7 + 7) % 7;  // 0 = Montag
        return einunddreissigster - ((wochentag + 1) % 7) * 86400;
    }
    mutable std::atomic<long> aufrufe{0};
};

// Wechsel zu krummen Sekunden, zwei davon drei Tage auseinander, und ein Versatz mit Sekunden
// wie die Ortszeiten vor 1900.
class KrummeZone final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        std::int64_t versatz = 3208;
        if (sekunden >= kErster) versatz = 3600;
        if (sekunden >= kZweiter) versatz = 5400;
        if (sekunden >= kDritter) versatz = 9000;
        Ortszeit ort = utcZerlegen(sekunden + versatz);
        ort.versatzMinuten = static_cast<int>(versatz / 60);
        return ort;
    }
    static constexpr std::int64_t kErster = 1'770'000'017;
    // Mit dem dritten zwischen denselben zwei Proben der Woche.
    static constexpr std::int64_t kZweiter = 1'784'433'897;
    static constexpr std::int64_t kDritter = kZweiter + 3 * 86400 + 13;
};

// Eine Schaltsekunde wie in den Zonen "right/": an ihr zeigt die Zone 23:59:60, was kein Versatz
// beschreibt, danach geht die Uhr eine Sekunde nach.
class SchaltZone final : public Zeitzone {
  public:
    explicit SchaltZone(std::int64_t schalt) : schaltsekunde(schalt) {}
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        Ortszeit ort = utcZerlegen(sekunden >= schaltsekunde ? sekunden - 1 : sekunden);
        if (sekunden == schaltsekunde) ort.sekunde = 60;
        return ort;
    }
    const std::int64_t schaltsekunde;
};

// Mitternacht und zugleich Anfang eines Stuecks, so auch eine Woche danach.
constexpr std::int64_t kStueckAnfang = std::int64_t{675} << GemerkteZone::kStueckBits;

auto felder(const Ortszeit& o) {
    return std::tuple(o.jahr, o.monat, o.tag, o.stunde, o.minute, o.sekunde, o.versatzMinuten);
}

TEST(GemerkteZone, WieDieZoneAuchAmWechsel) {
    const EuRegel eu;
    const KrummeZone krumm;
    // Die Schaltsekunde beim Halbieren, am Anfang eines Stuecks und auf einer Probe der Woche.
    const SchaltZone schalt(1'798'761'600);
    const SchaltZone schaltAmAnfang(kStueckAnfang);
    const SchaltZone schaltAufProbe(kStueckAnfang + 7 * 86400);
    const struct {
        const Zeitzone* zone;
        std::vector<std::int64_t> wechsel;
    } faelle[] = {
        {&eu,
         {utc("2026-03-29T01:00:00Z"), utc("2026-10-25T01:00:00Z"), utc("2051-03-26T01:00:00Z"),
          utc("1980-10-26T01:00:00Z")}},
        {&krumm, {KrummeZone::kErster, KrummeZone::kZweiter, KrummeZone::kDritter}},
        {&schalt, {schalt.schaltsekunde}},
        {&schaltAmAnfang, {schaltAmAnfang.schaltsekunde}},
        {&schaltAufProbe, {schaltAufProbe.schaltsekunde}},
    };
    for (const auto& fall : faelle) {
        // Ohne direkte Fragen: jede Antwort kommt aus dem Gemerkten.
        const GemerkteZone gemerkt(*fall.zone, 0);
        std::vector<std::int64_t> zeiten;
        for (const std::int64_t w : fall.wechsel) {
            for (std::int64_t d = -3; d <= 3; ++d) zeiten.push_back(w + d);
        }
        // Quer durch die Stuecke, vor und nach 1970, und weit draussen, wo die Zone selbst rechnet.
        for (std::int64_t t = utc("1969-01-01T00:00:00Z"); t < utc("2056-01-01T00:00:00Z");
             t += 40'009) {
            zeiten.push_back(t);
        }
        for (const std::int64_t t :
             {GemerkteZone::kReichweite - 1, GemerkteZone::kReichweite, -GemerkteZone::kReichweite,
              -GemerkteZone::kReichweite - 1, std::int64_t{1} << 50, -(std::int64_t{1} << 50)}) {
            zeiten.push_back(t);
        }
        for (const std::int64_t t : zeiten) {
            ASSERT_EQ(felder(gemerkt.zerlegen(t)), felder(fall.zone->zerlegen(t))) << t;
        }
    }
}

TEST(GemerkteZone, WieDieZoneDesRechners) {
    // TZ=Europe/Berlin: Ortszeit mit Sekunden bis 1893, doppelte Sommerzeit 1945 und 1947, die
    // Regel hinter 2037.
    const Zeitzone& rechner = rechnerZeitzone();
    const GemerkteZone gemerkt(rechner, 0);
    for (std::int64_t t = utc("1880-01-01T00:00:00Z"); t < utc("2100-01-01T00:00:00Z");
         t += 29'989) {
        ASSERT_EQ(felder(gemerkt.zerlegen(t)), felder(rechner.zerlegen(t))) << t;
    }
    for (const char* wechsel : {"2026-03-29T01:00:00Z", "2026-10-25T01:00:00Z",
                                "2061-10-30T01:00:00Z", "1893-03-31T23:06:32Z"}) {
        for (std::int64_t d = -2; d <= 2; ++d) {
            const std::int64_t t = utc(wechsel) + d;
            ASSERT_EQ(felder(gemerkt.zerlegen(t)), felder(rechner.zerlegen(t))) << wechsel << d;
        }
    }
}

// Scheitert einmal, wie das Merken eines Stuecks an zu wenig Speicher.
class EinmalScheiternd final : public Zeitzone {
  public:
    Ortszeit zerlegen(std::int64_t sekunden) const override {
        if (!gescheitert.exchange(true)) throw std::bad_alloc();
        return utcZerlegen(sekunden);
    }
    mutable std::atomic<bool> gescheitert{false};
};

TEST(GemerkteZone, NachEinemFehlerAntwortetSieWieder) {
    const EinmalScheiternd zone;
    const GemerkteZone gemerkt(zone, 0);
    const std::int64_t zeit = utc("2026-07-01T12:00:00Z");
    EXPECT_THROW(gemerkt.zerlegen(zeit), std::bad_alloc);
    // Dasselbe Stueck noch einmal: darf weder haengen noch etwas Falsches sagen.
    EXPECT_EQ(felder(gemerkt.zerlegen(zeit)), felder(utcZerlegen(zeit)));
}

TEST(GemerkteZone, VieleThreadsFragenJedesStueckEinmal) {
    const EuRegel zone;
    const EuRegel vergleich;
    const GemerkteZone gemerkt(zone);
    const std::int64_t anfang = utc("2026-01-01T00:00:00Z");
    constexpr std::int64_t kSpanne = 40LL * 365 * 86400;
    constexpr int kThreads = 8;
    constexpr int kZeiten = 20'000;
    std::atomic<int> falsch{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&, n] {
            // Jeder Thread in eigener Reihenfolge durch dieselben 40 Jahre.
            for (int i = 0; i < kZeiten; ++i) {
                const std::int64_t t =
                    anfang + ((i * 7919LL + n * 104'729LL) % kZeiten) * (kSpanne / kZeiten) + n;
                if (felder(gemerkt.zerlegen(t)) != felder(vergleich.zerlegen(t))) ++falsch;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(falsch.load(), 0);
    // Je Stueck eine Probe je Woche, zwei Wechsel zu halbieren und die direkten Fragen, nicht je
    // Frage oder Thread.
    const long stuecke = (kSpanne >> GemerkteZone::kStueckBits) + 2;
    EXPECT_LE(zone.aufrufe.load(),
              stuecke * (30 + 2 * 21 + static_cast<long>(GemerkteZone::kDirekteFragen)));
    EXPECT_GT(zone.aufrufe.load(), 0);
}

TEST(GemerkteZone, ZeitenWeitAuseinanderFragenDieZoneSelbst) {
    // Je Stueck eine Zeit, wie die Proben ueber den Zeitraum einer Seite bei einer falschen Uhr:
    // ein Stueck zu merken kostete hier fuenfzigmal so viel wie die eine Frage.
    const EuRegel zone;
    const GemerkteZone gemerkt(zone);
    const EuRegel vergleich;
    constexpr std::int64_t kStuecke = 2000;
    for (std::int64_t i = 0; i < kStuecke; ++i) {
        const std::int64_t t = (i << GemerkteZone::kStueckBits) + 12'345;
        ASSERT_EQ(felder(gemerkt.zerlegen(t)), felder(vergleich.zerlegen(t))) << t;
    }
    EXPECT_EQ(zone.aufrufe.load(), kStuecke);
}

TEST(GemerkteZone, UeberDieHoechstzahlHinausRechnetDieZoneSelbst) {
    const EuRegel zone;
    const EuRegel vergleich;
    const GemerkteZone gemerkt(zone, 0, 4);
    const auto fragen = [&] {
        for (std::int64_t stueck = 0; stueck < 10; ++stueck) {
            for (std::int64_t t = 0; t < 3; ++t) {
                const std::int64_t zeit = (stueck << GemerkteZone::kStueckBits) + t * 86'400;
                ASSERT_EQ(felder(gemerkt.zerlegen(zeit)), felder(vergleich.zerlegen(zeit)));
            }
        }
    };
    fragen();
    const long vorher = zone.aufrufe.load();
    fragen();
    // Die ersten vier Stuecke sind gemerkt, die sechs anderen fragen die Zone je Zeit.
    EXPECT_EQ(zone.aufrufe.load() - vorher, 6 * 3);
}

}  // namespace
}  // namespace fuhrlog
