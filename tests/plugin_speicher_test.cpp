// Speichermangel an jeder Stelle: keine Ausnahme erreicht den Wirt, Init meldet -7 und laesst
// nichts halb verbunden zurueck, ein Rueckruf verwirft sein Ereignis.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "plugin/rueckrufe.h"
#include "plugin/zustand.h"
#include "tests/hilfen/speicherstoerung.h"
#include "tests/hilfen/tempordner.h"
#include "tests/plugin_pruefstand.h"

namespace fuhrlog {
namespace {

constexpr std::size_t kHoechstensAnforderungen = 100000;

class Speichermangel : public test::PluginPruefstand {
  protected:
    scs::Ergebnis init() {
        const scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
        return scs_telemetry_init(scs::kTelemetrie101, &satz);
    }
    // Jeder Versuch beginnt wie der erste: ohne Anmeldungen und ohne Ordner und Datei.
    void vonVorn() {
        scs_telemetry_shutdown();
        wirt.vergessen();
        std::filesystem::remove_all(heim.pfad() / ".fuhrlog");
    }
};

TEST_F(Speichermangel, InitMeldetAllgemeinenFehlerUndLaesstNichtsHalbVerbunden) {
    std::size_t k = 1;
    for (; k < kHoechstensAnforderungen; ++k) {
        vonVorn();
        test::speicherScheitertBei(k);
        const scs::Ergebnis ergebnis = init();
        if (!test::speicherStoerungAufheben()) {
            EXPECT_EQ(ergebnis, scs::kErfolg);
            break;
        }
        if (ergebnis == scs::kErfolg) {
            // Nur eine Meldung ist verloren gegangen.
            EXPECT_TRUE(laeuft) << k;
            EXPECT_TRUE(protokoll.offen()) << k;
            EXPECT_NE(wirt.rueckruf(scs::kEreignisSpielgeschehen), nullptr) << k;
            continue;
        }
        EXPECT_EQ(ergebnis, scs::kAllgemeinerFehler) << k;
        EXPECT_FALSE(laeuft) << k;
        EXPECT_FALSE(protokoll.offen()) << k;
        EXPECT_EQ(wirt.rueckruf(scs::kEreignisKonfiguration), nullptr) << k;
    }
    EXPECT_GT(k, 1u) << "Init belegt gar keinen Speicher?";
    EXPECT_LT(k, kHoechstensAnforderungen);
}

// Mit einem Fahrtenbuch voller Datensaetze, offenem Auftrag und abgerissenem Rest: jede
// gescheiterte Anforderung beim Zuruecklesen endet in -7 mit einer Meldung, nie im Abbruch, und
// die Datei verliert hoechstens ihren Rest.
TEST_F(Speichermangel, ZuruecklesenMeldetJedenSpeichermangel) {
    const auto zeile = [](std::uint64_t seq, std::string_view art, std::string_view nutzdaten) {
        std::string text = R"({"v":1,"sid":"5c0e9a17b2d43f68","seq":)" + std::to_string(seq) +
                           R"(,"zeit":"2026-03-14T08:15:30Z","art":")" + std::string(art) + "\"";
        if (!nutzdaten.empty()) text += "," + std::string(nutzdaten);
        return text + "}\n";
    };
    const std::string auftrag =
        R"("von":"Kiel","nach":"Graz","ladung":"Holz","masseKg":18250,"karte":"eut2/1.14")";
    const std::string ganz =
        zeile(1, "auftrag", auftrag) +
        zeile(2, "abgeliefert",
              R"("streckeKm":612.4,"fahrzeitMinuten":431,"erloesCents":1854000,)"
              R"("schadenProzent":2.5)") +
        // Nicht in der Gestalt des Schreibers: das nimmt den Weg ueber den Parser.
        " " + zeile(3, "auftrag", auftrag + R"(,"extra":[[{"a":"\u00e4"}]])");
    const std::string inhalt = ganz + R"({"v":1,"sid":"5c0e)";
    const std::string pfad = fahrtenbuch("ets2.jsonl");

    std::size_t k = 1;
    for (; k < kHoechstensAnforderungen; ++k) {
        vonVorn();
        std::filesystem::create_directories(heim.pfad() / ".fuhrlog" / "spiel");
        test::dateiSchreiben(pfad, inhalt);
        wirt.zeilen.clear();
        test::speicherScheitertBei(k);
        const scs::Ergebnis ergebnis = init();
        if (!test::speicherStoerungAufheben()) {
            EXPECT_EQ(ergebnis, scs::kErfolg);
            EXPECT_EQ(protokoll.letzteNummer(), 3u);
            EXPECT_TRUE(protokoll.letzterAuftrag().has_value());
            break;
        }
        const std::string nachher = test::dateiLesen(pfad);
        EXPECT_TRUE(nachher == inhalt || nachher == ganz) << k;
        if (ergebnis == scs::kErfolg) continue;
        EXPECT_EQ(ergebnis, scs::kAllgemeinerFehler) << k;
        EXPECT_FALSE(protokoll.offen()) << k;
        const bool gemeldet =
            std::any_of(wirt.zeilen.begin(), wirt.zeilen.end(),
                        [](const test::LogZeile& z) { return z.typ == scs::kLogFehler; });
        EXPECT_TRUE(gemeldet) << k;
    }
    EXPECT_GT(k, 1u);
    EXPECT_LT(k, kHoechstensAnforderungen);
}

TEST_F(Speichermangel, RueckrufVerwirftDasEreignis) {
    ASSERT_EQ(init(), scs::kErfolg);
    const std::string pfad = fahrtenbuch("ets2.jsonl");
    test::Attribute attribute;
    attribute.text("source.city", "Hamburg").text("cargo", "Stahl").f64("cargo.mass", 1.0);
    const scs::EreignisInfo auftrag = test::ereignis("job", attribute.liste());
    const scs::EreignisInfo ablieferung = test::ereignis("job.delivered", attribute.liste());

    std::size_t k = 1;
    for (; k < kHoechstensAnforderungen; ++k) {
        protokoll.auftragBeenden();
        const std::size_t vorher = zeilenVon(pfad).size();
        test::speicherScheitertBei(k);
        aufKonfiguration(scs::kEreignisKonfiguration, &auftrag, nullptr);
        const bool gescheitert = test::speicherStoerungAufheben();
        const std::size_t geschrieben = zeilenVon(pfad).size() - vorher;
        // Geschrieben genau dann, wenn der Auftrag als offen gilt.
        EXPECT_EQ(geschrieben, protokoll.letzterAuftrag() ? 1u : 0u) << k;
        if (!gescheitert) break;
    }
    EXPECT_GT(k, 1u);

    for (k = 1; k < kHoechstensAnforderungen; ++k) {
        test::speicherScheitertBei(k);
        aufSpielereignis(scs::kEreignisSpielgeschehen, &ablieferung, nullptr);
        if (!test::speicherStoerungAufheben()) break;
    }
    EXPECT_GT(k, 1u);
    // Jede Zeile ist vollstaendig; zeilenVon prueft, dass kein Rest ohne Zeilenvorschub bleibt.
    EXPECT_FALSE(zeilenVon(pfad).empty());
    // Keine Ausnahme wurde zu einer Meldung; im Log steht nur der Start.
    EXPECT_EQ(wirt.zeilen.size(), 1u);
}

}  // namespace
}  // namespace fuhrlog
