#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "plugin/hostlog.h"
#include "plugin/tor.h"
#include "plugin/zustand.h"
#include "protokoll/pfad.h"
#include "tests/plugin_pruefstand.h"

namespace fuhrlog {
namespace {

using test::LogZeile;

constexpr std::uint32_t kApi = scs::kTelemetrie101;

const char* const kZuAlt =
    "fuhrlog: Die Telemetriefassung dieses Spiels ist 1.13, noetig ist mindestens 1.14. Erst "
    "ab dort meldet das Spiel Ablieferung und Abbruch.";

class Einstieg : public test::PluginPruefstand {
  protected:
    scs::Ergebnis init(const char* spielId, std::uint32_t fassung, std::uint32_t api = kApi) {
        const scs::InitSatz satz = wirt.satz(spielId, fassung);
        return scs_telemetry_init(api, &satz);
    }
    bool nichtsAngemeldet() const {
        return wirt.rueckruf(scs::kEreignisKonfiguration) == nullptr &&
               wirt.rueckruf(scs::kEreignisSpielgeschehen) == nullptr;
    }
};

TEST(VersionsText, BeideHaelftenDezimalOhneFuehrendeNullen) {
    EXPECT_EQ(versionsText(0x1000e), "1.14");
    EXPECT_EQ(versionsText(0x10005), "1.5");
    EXPECT_EQ(versionsText(0x20000), "2.0");
    EXPECT_EQ(versionsText(0), "0.0");
    EXPECT_EQ(versionsText(0xFFFFFFFFu), "65535.65535");
}

TEST_F(Einstieg, UnbekannteApiFassungStillAbgelehnt) {
    for (const std::uint32_t api : {0x10002u, 0x0FFFFu, 0x20000u, 0u}) {
        EXPECT_EQ(init("eut2", 0x1000e, api), scs::kNichtUnterstuetzt) << api;
    }
    EXPECT_TRUE(wirt.verlauf.empty());
    EXPECT_EQ(logRueckruf, nullptr);
    EXPECT_TRUE(spielKennung.empty());
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / ".fuhrlog"));
}

TEST_F(Einstieg, Eut2AbFassung114) {
    ASSERT_EQ(init("eut2", 0x1000e, scs::kTelemetrie100), scs::kErfolg);
    EXPECT_EQ(spielKennung, "eut2/1.14");
    EXPECT_TRUE(laeuft);
    const std::string pfad = fahrtenbuch("ets2.jsonl");
    EXPECT_TRUE(std::filesystem::is_regular_file(pfad));
    EXPECT_EQ(wirt.verlauf,
              (std::vector<std::string>{"anmelden 5", "anmelden 6",
                                        "log 0 fuhrlog: laeuft. Schreibt nach " + pfad}));
}

TEST_F(Einstieg, AtsAbFassung11SchreibtNachAtsJsonl) {
    ASSERT_EQ(init("ats", 0x10001), scs::kErfolg);
    EXPECT_EQ(spielKennung, "ats/1.1");
    EXPECT_TRUE(std::filesystem::is_regular_file(fahrtenbuch("ats.jsonl")));
    EXPECT_FALSE(std::filesystem::exists(fahrtenbuch("ets2.jsonl")));
    EXPECT_EQ(wirt.zeilen.back(),
              (LogZeile{0, "fuhrlog: laeuft. Schreibt nach " + fahrtenbuch("ats.jsonl")}));
}

TEST_F(Einstieg, ZuAlteOderAndereHauptfassungAbgelehnt) {
    const struct {
        const char* spiel;
        std::uint32_t fassung;
        std::string meldung;
    } faelle[] = {
        {"eut2", 0x1000d, kZuAlt},
        {"eut2", 0x20000,
         "fuhrlog: Die Telemetriefassung dieses Spiels ist 2.0, noetig ist mindestens 1.14. Erst "
         "ab dort meldet das Spiel Ablieferung und Abbruch."},
        {"eut2", 0x2000e,
         "fuhrlog: Die Telemetriefassung dieses Spiels ist 2.14, noetig ist mindestens 1.14. "
         "Erst ab dort meldet das Spiel Ablieferung und Abbruch."},
        {"ats", 0x10000,
         "fuhrlog: Die Telemetriefassung dieses Spiels ist 1.0, noetig ist mindestens 1.1. Erst "
         "ab dort meldet das Spiel Ablieferung und Abbruch."},
    };
    for (const auto& fall : faelle) {
        wirt.zeilen.clear();
        EXPECT_EQ(init(fall.spiel, fall.fassung), scs::kNichtUnterstuetzt);
        EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{2, fall.meldung}}));
    }
    EXPECT_TRUE(spielKennung.empty());
    EXPECT_TRUE(nichtsAngemeldet());
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / ".fuhrlog"));
}

TEST_F(Einstieg, SpielkennungNurGenauErkannt) {
    for (const char* spiel : {"EUT2", "Ats", "eut2 ", "eu", "ets2", ""}) {
        wirt.zeilen.clear();
        EXPECT_EQ(init(spiel, 0x1000e), scs::kNichtUnterstuetzt) << spiel;
        EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{2, "fuhrlog: unbekanntes Spiel \"" +
                                                              std::string(spiel) + "\"."}}));
    }
    EXPECT_TRUE(nichtsAngemeldet());
}

// Eine fremde Spielkennung bleibt eine Zeile im Log und steuert kein Terminal.
TEST_F(Einstieg, SpielkennungMitSteuerzeichenBleibtEineZeile) {
    EXPECT_EQ(init("eut2\n[0] fuhrlog: laeuft.\x1b[2J\x7f", 0x1000e), scs::kNichtUnterstuetzt);
    EXPECT_EQ(
        wirt.zeilen,
        (std::vector<LogZeile>{
            {2, "fuhrlog: unbekanntes Spiel \"eut2\\n[0] fuhrlog: laeuft.\\u001b[2J\\u007f\"."}}));
}

TEST_F(Einstieg, FehlendeSpielkennungIstUnbekannt) {
    EXPECT_EQ(init(nullptr, 0x1000e), scs::kNichtUnterstuetzt);
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{2, "fuhrlog: unbekanntes Spiel \"\"."}}));
}

TEST_F(Einstieg, OhneInitSatzAllgemeinerFehler) {
    EXPECT_EQ(scs_telemetry_init(kApi, nullptr), scs::kAllgemeinerFehler);
    EXPECT_EQ(logRueckruf, nullptr);
}

TEST_F(Einstieg, UserprofileVorHome) {
    test::TempOrdner profil;
    test::umgebungSetzen("USERPROFILE", profil.pfad().string());
    ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
    EXPECT_TRUE(
        std::filesystem::is_regular_file(profil.pfad() / ".fuhrlog" / "spiel" / "ets2.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / ".fuhrlog"));
}

TEST_F(Einstieg, OhneBenutzerordnerWirdNichtsGeoeffnet) {
    test::umgebungSetzen("HOME", std::nullopt);
    EXPECT_EQ(init("eut2", 0x1000e), scs::kAllgemeinerFehler);
    EXPECT_EQ(wirt.verlauf,
              (std::vector<std::string>{"log 2 fuhrlog: Das Benutzerverzeichnis liess sich nicht "
                                        "bestimmen."}));
    // Nie geoeffnet: auch kein Pfad gemerkt.
    EXPECT_EQ(protokoll.pfad(), "");
    EXPECT_FALSE(protokoll.offen());
    EXPECT_FALSE(laeuft);
    EXPECT_EQ(spielKennung, "eut2/1.14");
}

// Leer laege das Fahrtenbuch unter der Wurzel, relativ dort, wo das Spiel gestartet wurde.
// USERPROFILE behaelt den Vorrang: auch dann wird nicht unter HOME geschrieben.
TEST_F(Einstieg, LeererOderRelativerBenutzerordnerWirdAbgelehnt) {
    for (const char* ordner : {"", "heim", "./heim", "..\\heim", "C:heim", "\\heim"}) {
        for (const char* variable : {"USERPROFILE", "HOME"}) {
            wirt.zeilen.clear();
            test::umgebungSetzen("USERPROFILE", std::nullopt);
            test::umgebungSetzen("HOME", heim.pfad().string());
            test::umgebungSetzen(variable, std::string(ordner));
            EXPECT_EQ(init("eut2", 0x1000e), scs::kAllgemeinerFehler) << variable << "=" << ordner;
            EXPECT_EQ(wirt.zeilen,
                      (std::vector<LogZeile>{
                          {2, "fuhrlog: Das Benutzerverzeichnis liess sich nicht bestimmen."}}));
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(heim.pfad()));
}

// Unter Windows breit gesetzt (wine behaelt die Codepage 1252): das Fahrtenbuch liegt genau in
// diesem Ordner, und das Log nennt ihn in UTF-8.
TEST_F(Einstieg, BenutzerordnerJederSchrift) {
    const std::string mueller = "M\xc3\xbcller";
    std::filesystem::create_directories(heim.pfad() / pfadAusUtf8(mueller) / ".fuhrlog" / "spiel");
    const std::string vorhanden =
        "{\"v\":1,\"sid\":\"5c0e9a17b2d43f68\",\"seq\":4,\"zeit\":\"2026-03-14T08:15:30Z\","
        "\"art\":\"abgebrochen\"}\n";
    test::dateiSchreiben(
        utf8AusPfad(heim.pfad() / pfadAusUtf8(mueller) / ".fuhrlog" / "spiel" / "ets2.jsonl"),
        vorhanden);
    for (const std::string name : {"\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xe5\xb1\xb1\xe7\x94\xb0",
                                   "\xc5\x81ukasz", mueller.c_str()}) {
        const std::string profil = utf8AusPfad(heim.pfad() / pfadAusUtf8(name));
        const std::string pfad =
            utf8AusPfad(pfadAusUtf8(profil) / ".fuhrlog" / "spiel" / "ets2.jsonl");
        test::umgebungSetzen("USERPROFILE", profil);
        wirt.zeilen.clear();
        ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg) << name;
        EXPECT_EQ(wirt.zeilen,
                  (std::vector<LogZeile>{{0, "fuhrlog: laeuft. Schreibt nach " + pfad}}));
        std::string fehler;
        ASSERT_TRUE(protokoll.schreibeAbbruch(fehler)) << fehler;
        scs_telemetry_shutdown();
        const std::string inhalt = test::dateiLesen(pfad);
        EXPECT_EQ(inhalt.rfind(name == mueller ? vorhanden : "", 0), 0u) << name;
        EXPECT_NE(inhalt.find(name == mueller ? "\"seq\":5," : "\"seq\":1,"), std::string::npos)
            << inhalt;
    }
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / "Lukasz"));
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / "????"));
}

TEST_F(Einstieg, OhneLogFunktionGleicheErgebnisseUndKeineZeile) {
    scs::InitSatz satz = wirt.satz("eut2", 0x1000d);
    satz.log = nullptr;
    EXPECT_EQ(scs_telemetry_init(kApi, &satz), scs::kNichtUnterstuetzt);
    satz.spielId = "xyz";
    EXPECT_EQ(scs_telemetry_init(kApi, &satz), scs::kNichtUnterstuetzt);
    satz.spielId = "ats";
    satz.spielFassung = 0x10001;
    EXPECT_EQ(scs_telemetry_init(kApi, &satz), scs::kErfolg);
    EXPECT_TRUE(laeuft);
    scs_telemetry_shutdown();
    test::umgebungSetzen("HOME", std::nullopt);
    EXPECT_EQ(scs_telemetry_init(kApi, &satz), scs::kAllgemeinerFehler);
    EXPECT_TRUE(wirt.zeilen.empty());
    EXPECT_EQ(wirt.verlauf, (std::vector<std::string>{"anmelden 5", "anmelden 6"}));
}

// Ein Log, das C++-Ausnahmen wirft, aendert kein Ergebnis: jede Zeile wurde versucht, das
// Plug-in laeuft und schreibt, und Beenden kehrt zurueck.
TEST_F(Einstieg, WerfendesLogAendertKeinErgebnis) {
    wirt.logWirft = true;
    EXPECT_EQ(init("eut3", 0x1000e), scs::kNichtUnterstuetzt);
    EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt);
    ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
    EXPECT_TRUE(laeuft);
    const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
    wirt.rueckruf(scs::kEreignisSpielgeschehen)(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
    scs_telemetry_shutdown();
    EXPECT_FALSE(laeuft);
    EXPECT_FALSE(protokoll.offen());
    EXPECT_EQ(zeilenVon(fahrtenbuch("ets2.jsonl")).size(), 1u);
    EXPECT_EQ(wirt.zeilen.size(), 4u);
    EXPECT_EQ(wirt.zeilen.back(), (LogZeile{0, "fuhrlog: beendet."}));
}

TEST_F(Einstieg, BeendenMeldetSichAbUndSchliesst) {
    ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
    wirt.zeilen.clear();
    scs_telemetry_shutdown();
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{0, "fuhrlog: beendet."}}));
    EXPECT_FALSE(protokoll.offen());
    EXPECT_FALSE(laeuft);
    EXPECT_EQ(logRueckruf, nullptr);
    EXPECT_EQ(spielKennung, "eut2/1.14");
    // Abgemeldet wird beim Beenden nichts; das tut der Wirt.
    EXPECT_EQ(std::count_if(wirt.verlauf.begin(), wirt.verlauf.end(),
                            [](const std::string& e) { return e.rfind("abmelden", 0) == 0; }),
              0);
}

TEST_F(Einstieg, BeendenOhneOderNachGescheitertemInitSchweigt) {
    scs_telemetry_shutdown();
    EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt);
    wirt.zeilen.clear();
    scs_telemetry_shutdown();
    EXPECT_TRUE(wirt.zeilen.empty());
    EXPECT_EQ(logRueckruf, nullptr);
}

TEST_F(Einstieg, MeldenSetztNurDasPraefixDavor) {
    const scs::InitSatz satz = wirt.satz("eut2", 0x1000d);
    ASSERT_EQ(scs_telemetry_init(kApi, &satz), scs::kNichtUnterstuetzt);
    wirt.zeilen.clear();
    melden(2, "");
    const std::string lang(100000, 'x');
    melden(0, lang);
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{2, "fuhrlog: "}, {0, "fuhrlog: " + lang}}));
    logRueckruf = nullptr;
    melden(2, "verloren");
    EXPECT_EQ(wirt.zeilen.size(), 2u);
}

}  // namespace
}  // namespace fuhrlog
