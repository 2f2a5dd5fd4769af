#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/hostlog.h"
#include "plugin/rueckrufe.h"
#include "plugin/tor.h"
#include "protokoll/pfad_utf8.h"
#include "protokoll/protokoll.h"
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
    // Ein Auftrag ueber den angemeldeten Rueckruf; zurueck kommt die letzte Zeile der Datei.
    std::string auftragSchreiben(std::string_view datei) {
        test::Attribute a;
        a.text("source.city", "Kiel").text("destination.city", "Graz").text("cargo", "Holz");
        a.f64("cargo.mass", 1.0);
        const scs::EreignisInfo info = test::ereignis("job", a.liste());
        const scs::EreignisRueckruf rueckruf = wirt.rueckruf(scs::kEreignisKonfiguration);
        if (rueckruf == nullptr) {
            ADD_FAILURE() << "nichts fuer Ereignis 5 angemeldet";
            return "";
        }
        rueckruf(scs::kEreignisKonfiguration, &info, nullptr);
        const std::vector<std::string> zeilen = zeilenVon(fahrtenbuch(datei));
        return zeilen.empty() ? "" : zeilen.back();
    }
    // Ein Abbruch ueber den Rueckruf, den der Wirt haelt, bis er ihn vergisst. Bei geschlossenem
    // Fahrtenbuch scheitert er; seine Meldung erreicht den Wirt nur, wenn das Plug-in noch eine
    // Log-Funktion haelt.
    std::vector<LogZeile> zeilenNachAbbruch() {
        wirt.zeilen.clear();
        const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
        aufSpielereignis(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
        return wirt.zeilen;
    }
    // Die Sperre ist frei: ein anderer Schreiber nimmt die Datei.
    static bool dateiFrei(const std::string& pfad) {
        Protokoll anderer;
        std::string fehler;
        const bool offen = anderer.oeffnen(pfad, fehler);
        EXPECT_TRUE(offen) << fehler;
        return offen;
    }
};

TEST(VersionsText, BeideHaelftenDezimalOhneFuehrendeNullen) {
    EXPECT_EQ(versionsText(0x1000e), "1.14");
    EXPECT_EQ(versionsText(0x10005), "1.5");
    EXPECT_EQ(versionsText(0x20000), "2.0");
    EXPECT_EQ(versionsText(0), "0.0");
    EXPECT_EQ(versionsText(0xFFFFFFFFu), "65535.65535");
}

// Eine unbekannte API-Fassung sagt nichts ueber den Aufbau des Init-Satzes: nichts daraus wird
// gelesen, auch die Log-Funktion nicht. Ohne Init-Satz gibt es keine.
TEST_F(Einstieg, UnbekannteApiFassungOderKeinInitSatzStillAbgelehnt) {
    const scs::InitSatz satz = wirt.satz("eut2", 0x1000e);
    const struct {
        std::uint32_t api;
        const scs::InitSatz* satz;
        scs::Ergebnis ergebnis;
    } faelle[] = {
        {0x10002u, &satz, scs::kNichtUnterstuetzt}, {0x0FFFFu, &satz, scs::kNichtUnterstuetzt},
        {0x20000u, &satz, scs::kNichtUnterstuetzt}, {0u, &satz, scs::kNichtUnterstuetzt},
        {kApi, nullptr, scs::kAllgemeinerFehler},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.api << (fall.satz ? "" : " ohne Init-Satz"));
        EXPECT_EQ(scs_telemetry_init(fall.api, fall.satz), fall.ergebnis);
        EXPECT_EQ(zeilenNachAbbruch(), std::vector<LogZeile>{});
    }
    EXPECT_TRUE(wirt.verlauf.empty());
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / ".fuhrlog"));
}

// Angenommen: die Datei des Spiels, beide Anmeldungen, die Startzeile; jeder Auftrag traegt die
// Spielkennung mit der Fassung, und erst ein gelungenes Init meldet sich beim Beenden ab.
TEST_F(Einstieg, AngenommenesSpielSchreibtInSeineDatei) {
    const struct {
        std::uint32_t api;
        const char* spiel;
        std::uint32_t fassung;
        const char* datei;
        const char* andere;
        const char* karte;
    } faelle[] = {
        {scs::kTelemetrie100, "eut2", 0x1000e, "ets2.jsonl", "ats.jsonl", "eut2/1.14"},
        {scs::kTelemetrie101, "ats", 0x10001, "ats.jsonl", "ets2.jsonl", "ats/1.1"},
        {scs::kTelemetrie101, "eut2", 0x10012, "ets2.jsonl", "ats.jsonl", "eut2/1.18"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.karte);
        ASSERT_EQ(init(fall.spiel, fall.fassung, fall.api), scs::kErfolg);
        const std::string pfad = fahrtenbuch(fall.datei);
        EXPECT_TRUE(std::filesystem::is_regular_file(pfad));
        EXPECT_FALSE(std::filesystem::exists(fahrtenbuch(fall.andere)));
        EXPECT_EQ(wirt.verlauf,
                  (std::vector<std::string>{"anmelden 5", "anmelden 6",
                                            "log 0 fuhrlog: laeuft. Schreibt nach " + pfad}));
        EXPECT_TRUE(auftragSchreiben(fall.datei)
                        .ends_with(",\"karte\":\"" + std::string(fall.karte) + "\"}"))
            << test::dateiLesen(pfad);
        wirt.zeilen.clear();
        scs_telemetry_shutdown();
        EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{0, "fuhrlog: beendet."}}));
        wirt.vergessen();
        std::filesystem::remove_all(heim.pfad() / ".fuhrlog");
    }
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
    EXPECT_TRUE(nichtsAngemeldet());
    EXPECT_FALSE(std::filesystem::exists(heim.pfad() / ".fuhrlog"));
}

// Nur genau "eut2" und "ats". Eine fremde Kennung bleibt eine Zeile im Log und steuert kein
// Terminal; eine fehlende heisst leer.
TEST_F(Einstieg, UnbekanntesSpielWirdGenanntUndAbgelehnt) {
    const struct {
        const char* spiel;
        std::string genannt;
    } faelle[] = {
        {"EUT2", "EUT2"},
        {"Ats", "Ats"},
        {"eut2 ", "eut2 "},
        {"eu", "eu"},
        {"ets2", "ets2"},
        {"", ""},
        {nullptr, ""},
        {"eut2\n[0] fuhrlog: laeuft.\x1b[2J\x7f", "eut2\\n[0] fuhrlog: laeuft.\\u001b[2J\\u007f"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.genannt);
        wirt.zeilen.clear();
        EXPECT_EQ(init(fall.spiel, 0x1000e), scs::kNichtUnterstuetzt);
        EXPECT_EQ(
            wirt.zeilen,
            (std::vector<LogZeile>{{2, "fuhrlog: unbekanntes Spiel \"" + fall.genannt + "\"."}}));
    }
    EXPECT_TRUE(nichtsAngemeldet());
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
        // Der Abbruch gelingt: nach der Startzeile meldet er nichts.
        const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
        wirt.rueckruf(scs::kEreignisSpielgeschehen)(scs::kEreignisSpielgeschehen, &abbruch,
                                                    nullptr);
        EXPECT_EQ(wirt.zeilen,
                  (std::vector<LogZeile>{{0, "fuhrlog: laeuft. Schreibt nach " + pfad}}));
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
    EXPECT_TRUE(auftragSchreiben("ats.jsonl").ends_with(",\"karte\":\"ats/1.1\"}"));
    scs_telemetry_shutdown();
    test::umgebungSetzen("HOME", std::nullopt);
    EXPECT_EQ(scs_telemetry_init(kApi, &satz), scs::kAllgemeinerFehler);
    EXPECT_TRUE(wirt.zeilen.empty());
    EXPECT_EQ(wirt.verlauf, (std::vector<std::string>{"anmelden 5", "anmelden 6"}));
}

// Ein Log, das C++-Ausnahmen wirft, aendert kein Ergebnis: jede Zeile wurde versucht, das
// Plug-in laeuft und schreibt, und Beenden kehrt zurueck und schliesst.
TEST_F(Einstieg, WerfendesLogAendertKeinErgebnis) {
    wirt.logWirft = true;
    EXPECT_EQ(init("eut3", 0x1000e), scs::kNichtUnterstuetzt);
    EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt);
    ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
    const scs::EreignisInfo abbruch = test::ereignis("job.cancelled", nullptr);
    wirt.rueckruf(scs::kEreignisSpielgeschehen)(scs::kEreignisSpielgeschehen, &abbruch, nullptr);
    scs_telemetry_shutdown();
    EXPECT_EQ(zeilenVon(fahrtenbuch("ets2.jsonl")).size(), 1u);
    EXPECT_EQ(wirt.zeilen.size(), 4u);
    EXPECT_EQ(wirt.zeilen.back(), (LogZeile{0, "fuhrlog: beendet."}));
    EXPECT_TRUE(dateiFrei(fahrtenbuch("ets2.jsonl")));
    // Auch nach der geworfenen Abschiedszeile laeuft es nicht mehr: ein gescheitertes Init
    // danach endet ohne Abschied.
    EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt);
    scs_telemetry_shutdown();
    EXPECT_EQ(wirt.zeilen.size(), 5u);
}

// Nach dem Beenden erreicht den Wirt keine Meldung eines Rueckrufs mehr, den er noch zustellt,
// und der schreibt auch nichts. Die Datei ist frei.
TEST_F(Einstieg, BeendenMeldetSichAbUndSchliesst) {
    ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
    wirt.zeilen.clear();
    scs_telemetry_shutdown();
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{0, "fuhrlog: beendet."}}));
    EXPECT_EQ(zeilenNachAbbruch(), std::vector<LogZeile>{});
    EXPECT_EQ(test::dateiLesen(fahrtenbuch("ets2.jsonl")), "");
    EXPECT_TRUE(dateiFrei(fahrtenbuch("ets2.jsonl")));
    // Abgemeldet wird beim Beenden nichts; das tut der Wirt.
    EXPECT_EQ(std::count_if(wirt.verlauf.begin(), wirt.verlauf.end(),
                            [](const std::string& e) { return e.rfind("abmelden", 0) == 0; }),
              0);
}

// Ohne gelungenes Init sagt das Beenden nichts, auch nicht nach einer frueheren Sitzung, und
// danach haelt das Plug-in keine Log-Funktion mehr, auch nicht die des gescheiterten Init.
TEST_F(Einstieg, BeendenOhneOderNachGescheitertemInitSchweigt) {
    const struct {
        const char* vorher;
        std::function<void()> herstellen;
    } faelle[] = {
        {"ohne Init", [] {}},
        {"nach einer Sitzung ein Init mit zu alter Fassung",
         [this] {
             ASSERT_EQ(init("eut2", 0x1000e), scs::kErfolg);
             scs_telemetry_shutdown();
             EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt);
         }},
        {"Fassung zu alt", [this] { EXPECT_EQ(init("eut2", 0x1000d), scs::kNichtUnterstuetzt); }},
        {"ohne Benutzerordner",
         [this] {
             test::umgebungSetzen("HOME", std::nullopt);
             EXPECT_EQ(init("eut2", 0x1000e), scs::kAllgemeinerFehler);
             test::umgebungSetzen("HOME", heim.pfad().string());
         }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.vorher);
        fall.herstellen();
        wirt.zeilen.clear();
        scs_telemetry_shutdown();
        EXPECT_EQ(wirt.zeilen, std::vector<LogZeile>{});
        EXPECT_EQ(zeilenNachAbbruch(), std::vector<LogZeile>{});
    }
}

TEST_F(Einstieg, MeldenSetztNurDasPraefixDavor) {
    const scs::InitSatz satz = wirt.satz("eut2", 0x1000d);
    ASSERT_EQ(scs_telemetry_init(kApi, &satz), scs::kNichtUnterstuetzt);
    wirt.zeilen.clear();
    melden(2, "");
    const std::string lang(100000, 'x');
    melden(0, lang);
    EXPECT_EQ(wirt.zeilen, (std::vector<LogZeile>{{2, "fuhrlog: "}, {0, "fuhrlog: " + lang}}));
    // Nach dem Beenden erreicht keine Meldung mehr den Wirt.
    scs_telemetry_shutdown();
    melden(2, "verloren");
    EXPECT_EQ(wirt.zeilen.size(), 2u);
}

}  // namespace
}  // namespace fuhrlog
