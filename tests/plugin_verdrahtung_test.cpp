/*
 * Checks how scs_telemetry_init connects the plug-in to a host and what it undoes when a step
 * fails. The recording host keeps log lines, registrations and unregistrations in one list,
 * wirt.verlauf, so the tests can compare their order as well as their content. They then look at
 * the end state: whether protokoll is open, whether laeuft is set and which callbacks the host
 * still holds. The last test sends events through the registered callbacks and reads the resulting
 * lines after shutdown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugin/rueckrufe.h"
#include "plugin/verdrahtung.h"
#include "plugin/zustand.h"
#include "tests/plugin_pruefstand.h"

namespace fuhrlog {
namespace {

using test::LogZeile;

class Verdrahtung : public test::PluginPruefstand {
  protected:
    Verdrahtung() {
        // Adds the state of the log book to each unregistration entry. Without it verlauf could
        // not show whether unregistering came before closing.
        wirt.beiAbmelden = [] {
            return std::string(protokoll.offen() ? "bei offenem" : "bei geschlossenem") +
                   " Fahrtenbuch";
        };
    }
    scs::Ergebnis init() {
        // The record is gone when init() returns, yet the shutdown in the last test still logs.
        // The plug-in therefore must not depend on the address of this record.
        const scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
        return scs_telemetry_init(scs::kTelemetrie101, &satz);
    }
};

TEST_F(Verdrahtung, MeldetGenauDieBeidenErfassungenAn) {
    ASSERT_EQ(init(), scs::kErfolg);
    EXPECT_EQ(wirt.rueckruf(scs::kEreignisKonfiguration), &aufKonfiguration);
    EXPECT_EQ(wirt.rueckruf(scs::kEreignisSpielgeschehen), &aufSpielereignis);
    // Ohne Kontext angemeldet, und das Fahrtenbuch war vor dem ersten Rueckruf offen.
    EXPECT_EQ(wirt.verlauf[0], "anmelden 5");
    // The host appends " mit Kontext" for a non-null context, so the bare text proves a null one.
    EXPECT_EQ(wirt.verlauf[1], "anmelden 6");
    EXPECT_TRUE(protokoll.offen());
}

// Abgelehnt mit einem Ergebnis oder mit einer C++-Ausnahme (dann wirft auch die Abmeldung): erst
// die Meldung, dann das Abmelden von 5, dann das Schliessen; nach 5 wird 6 nicht mehr gefragt.
struct Ablehnung {
    scs::EreignisId ereignis;
    bool wirft;
    // Has no effect when wirft is set, because the host throws before it looks up a result.
    scs::Ergebnis ergebnis = scs::kAllgemeinerFehler;
};

class VerdrahtungAbgelehnt : public Verdrahtung, public ::testing::WithParamInterface<Ablehnung> {};

TEST_P(VerdrahtungAbgelehnt, ErstMeldungDannAbmeldenDannSchliessen) {
    const Ablehnung fall = GetParam();
    if (fall.wirft) {
        wirt.anmeldungWerfen(fall.ereignis);
        // Closing must still happen when the unregistration of 5 throws on the way out.
        wirt.abmeldungWirft = true;
    } else {
        wirt.anmeldungAblehnen(fall.ereignis, fall.ergebnis);
    }
    EXPECT_EQ(init(), scs::kAllgemeinerFehler);
    // If 5 is refused, nothing was registered and the list ends with the message. If 6 is refused,
    // 5 has to be taken back.
    const std::vector<std::string> erwartet =
        fall.ereignis == scs::kEreignisKonfiguration
            ? std::vector<std::string>{"anmelden 5",
                                       "log 2 fuhrlog: Die Anmeldung fuer die Auftragsdaten "
                                       "schlug fehl."}
            : std::vector<std::string>{
                  "anmelden 5", "anmelden 6",
                  "log 2 fuhrlog: Die Anmeldung fuer Ablieferung und Abbruch schlug fehl.",
                  "abmelden 5 bei offenem Fahrtenbuch"};
    EXPECT_EQ(wirt.verlauf, erwartet);
    EXPECT_FALSE(protokoll.offen());
    // Holds in the throwing cases too, since the host removes the callback before it throws.
    EXPECT_EQ(wirt.rueckruf(scs::kEreignisKonfiguration), nullptr);
    EXPECT_FALSE(laeuft);
}

// Both events, each refused by the default error, by an exception and by the result 1. The last
// pair would slip through a check that looks only for negative results.
INSTANTIATE_TEST_SUITE_P(ErgebnisOderAusnahme, VerdrahtungAbgelehnt,
                         ::testing::Values(Ablehnung{scs::kEreignisKonfiguration, false},
                                           Ablehnung{scs::kEreignisSpielgeschehen, false},
                                           Ablehnung{scs::kEreignisKonfiguration, true},
                                           Ablehnung{scs::kEreignisSpielgeschehen, true},
                                           Ablehnung{scs::kEreignisKonfiguration, false, 1},
                                           Ablehnung{scs::kEreignisSpielgeschehen, false, 1}));

TEST_F(Verdrahtung, WirtOhneAnmeldefunktionGiltAlsAbgelehnt) {
    scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
    satz.anmelden = nullptr;
    EXPECT_EQ(scs_telemetry_init(scs::kTelemetrie101, &satz), scs::kAllgemeinerFehler);
    EXPECT_EQ(
        wirt.zeilen,
        (std::vector<LogZeile>{{2, "fuhrlog: Die Anmeldung fuer die Auftragsdaten schlug fehl."}}));
    EXPECT_FALSE(protokoll.offen());
}

TEST_F(Verdrahtung, OhneAbmeldefunktionWirdNurGeschlossen) {
    wirt.anmeldungAblehnen(scs::kEreignisSpielgeschehen);
    scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
    // Event 5 is registered by the time 6 is refused, but there is no function to take it back, so
    // the message stays the last entry.
    satz.abmelden = nullptr;
    EXPECT_EQ(scs_telemetry_init(scs::kTelemetrie101, &satz), scs::kAllgemeinerFehler);
    EXPECT_EQ(wirt.verlauf.back(),
              "log 2 fuhrlog: Die Anmeldung fuer Ablieferung und Abbruch schlug fehl.");
    EXPECT_FALSE(protokoll.offen());
}

TEST_F(Verdrahtung, BeschaedigtesFahrtenbuchMeldetNurSeinenText) {
    const std::string pfad = fahrtenbuch("ets2.jsonl");
    std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
    // Two kinds of damage: a complete line of format 2, then a fragment without a line feed. The
    // complete line decides, and the byte comparison at the end shows that the fragment is not cut
    // off either.
    const std::string inhalt =
        "{\"v\":2,\"sid\":\"a\",\"seq\":1,\"zeit\":\"z\",\"art\":\"abgebrochen\"}\n{\"v\":1,";
    test::dateiSchreiben(pfad, inhalt);

    EXPECT_EQ(init(), scs::kAllgemeinerFehler);
    // No "anmelden" entry appears, so the log book is read before the host is asked for anything.
    EXPECT_EQ(wirt.verlauf, (std::vector<std::string>{
                                "log 2 fuhrlog: Die Datei enthaelt eine vollstaendige, aber "
                                "unbrauchbare Zeile (Formatfassung 2 ist nicht diese (1)). Es "
                                "wird nichts geschrieben und nichts geaendert."}));
    EXPECT_FALSE(protokoll.offen());
    EXPECT_FALSE(laeuft);
    EXPECT_EQ(test::dateiLesen(pfad), inhalt);
}

TEST_F(Verdrahtung, ZweitesInitMitAbgelehnterAnmeldungSchliesstDasFahrtenbuch) {
    ASSERT_EQ(init(), scs::kErfolg);
    // No shutdown lies between the two calls, so the log book is still open from the first one
    // when the refusal comes.
    wirt.anmeldungAblehnen(scs::kEreignisKonfiguration);
    EXPECT_EQ(init(), scs::kAllgemeinerFehler);
    EXPECT_FALSE(protokoll.offen());
}

TEST_F(Verdrahtung, TrennenOhneVerbindenTutNichts) {
    trennen();
    EXPECT_FALSE(protokoll.offen());
    // The host writes log lines into verlauf too, so this rules out a message as well as an
    // unregistration.
    EXPECT_TRUE(wirt.verlauf.empty());
}

TEST_F(Verdrahtung, VomWirtZugestellteEreignisseLandenImFahrtenbuch) {
    ASSERT_EQ(init(), scs::kErfolg);
    test::Attribute auftrag;
    auftrag.text("source.city", "Hamburg").text("destination.city", "Wien");
    const scs::EreignisInfo konfiguration = test::ereignis("job", auftrag.liste());
    // Goes through the pointer the host stored, so a callback registered under the wrong id would
    // show up here.
    wirt.rueckruf(scs::kEreignisKonfiguration)(scs::kEreignisKonfiguration, &konfiguration,
                                               nullptr);
    // This event comes with a null attribute list and still has to produce its line.
    const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
    wirt.rueckruf(scs::kEreignisSpielgeschehen)(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
    scs_telemetry_shutdown();

    // Cargo and mass were not sent and appear as an empty text and 0. The game id "eut2" goes into
    // karte unchanged, while the file is called ets2.jsonl.
    EXPECT_EQ(zeilenVon(fahrtenbuch("ets2.jsonl")),
              (std::vector<std::string>{
                  kopf(1, "auftrag") +
                      ",\"von\":\"Hamburg\",\"nach\":\"Wien\",\"ladung\":\"\",\"masseKg\":0,"
                      "\"karte\":\"eut2/1.14\"}",
                  kopf(2, "abgebrochen") + "}"}));
    EXPECT_EQ(wirt.zeilen.back(), (LogZeile{0, "fuhrlog: beendet."}));
}

}  // namespace
}  // namespace fuhrlog
